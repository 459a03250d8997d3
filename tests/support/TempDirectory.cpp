#include "support/TempDirectory.h"

#include <stdlib.h>

#include <cerrno>
#include <system_error>

namespace Engine::Testing {

TempDirectory::TempDirectory(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    _path = pattern;
}

TempDirectory::~TempDirectory() {
    std::error_code ignored;  // a test that failed half-way may have left it unreadable; never throw here
    std::filesystem::remove_all(_path, ignored);
}

}  // namespace Engine::Testing
