/*
 * Settles the data folder once per process: the first Directory() call hands the environment
 * value, the running binary's path and the compiled-in layout to Locate and keeps the answer, so
 * later changes to the environment go unnoticed.
 */
#include "platform/core/DataFiles.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace Engine {
namespace fs = std::filesystem;

namespace {
// Compares whole path components, so /a/build holds /a/build/bin/x but not /a/build2/x. An empty
// folder is refused because its empty sequence would match every path.
bool Inside(const fs::path& path, const fs::path& folder) {
    std::error_code error;
    const fs::path a = fs::weakly_canonical(path, error);
    if (error) return false;
    const fs::path b = fs::weakly_canonical(folder, error);
    if (error || b.empty()) return false;
    const auto [end, unused] = std::mismatch(b.begin(), b.end(), a.begin(), a.end());
    return end == b.end();
}

fs::path Executable() {
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self;
}
}  // namespace

fs::path DataFiles::Locate(const char* environment, const fs::path& executable, const Layout& layout) {
    if (environment && *environment) return fs::absolute(environment).lexically_normal();
    const fs::path installed = (executable.parent_path() / layout.installed).lexically_normal();
    std::error_code error;
    if (fs::is_directory(installed, error)) return installed;
    if (Inside(executable, layout.buildTree)) return layout.buildData;
    return installed;
}

const fs::path& DataFiles::Directory() {
    static const fs::path directory =
        Locate(std::getenv("TARVEX_DATA_PATH"), Executable(),
               Layout{TARVEX_INSTALLED_DATA_FROM_BINARY, TARVEX_BUILD_TREE, TARVEX_BUILD_DATA});
    return directory;
}

// An absolute `relative` replaces the folder instead of being joined to it, as operator/ does.
fs::path DataFiles::Path(std::string_view relative) { return Directory() / relative; }

}  // namespace Engine
