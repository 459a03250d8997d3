#pragma once
// A fresh directory of its own under the system's temporary directory, removed with all it holds
// when the owner goes: tests never share or leave behind files by fixed names.
#include <filesystem>
#include <string>

namespace Engine::Testing {

class TempDirectory {
public:
    /// Makes "<temp>/<prefix>-XXXXXX" with a unique tail; throws if it cannot.
    explicit TempDirectory(const std::string& prefix = "tarvex");
    ~TempDirectory();
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::filesystem::path& Path() const { return _path; }
    /// Stands for its path wherever a path is taken.
    operator const std::filesystem::path&() const { return _path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return _path / name; }

private:
    std::filesystem::path _path;
};

}  // namespace Engine::Testing
