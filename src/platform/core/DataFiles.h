#pragma once
// Where the game's read-only data (the UI font and whatever else is loaded at run time) lives.
// An installed game keeps it beside its binary's prefix (P/bin/tarvex reads P/share/tarvex); a
// binary still inside its build tree reads that build's copy; TARVEX_DATA_PATH overrides both.
#include <filesystem>
#include <string_view>

namespace Engine {

class DataFiles {
public:
    struct Layout {
        std::filesystem::path installed;  // the data folder relative to the folder of an installed binary
        std::filesystem::path buildTree;  // the build tree the binary was built in
        std::filesystem::path buildData;  // that build tree's data folder
    };

    /// The data folder of this process, found once (see Locate).
    static const std::filesystem::path& Directory();
    /// Directory() / relative.
    static std::filesystem::path Path(std::string_view relative);

    /// The first of: `environment` when non-empty; the installed folder when it exists; the build
    /// data folder when `executable` lies inside the build tree; else the installed folder anyway,
    /// so a missing file is reported where an installed game keeps it.
    static std::filesystem::path Locate(const char* environment, const std::filesystem::path& executable,
                                        const Layout& layout);
};

}  // namespace Engine
