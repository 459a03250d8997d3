#pragma once
// The chunk templates by name ("Chunks/<root name>") and the lists the game scene hands to the
// level generator: the default (start) chunk, the finish chunk, the regular chunks of every
// difficulty band and the bonus chunks.
#include <string>
#include <string_view>
#include <vector>

namespace Tarvex {
class ChunkArea;
}

namespace Tarvex::Content {

class ChunkLibrary {
public:
    static constexpr const char* kDefault = "Chunks/Default";
    static constexpr const char* kFinish = "Chunks/Finish";

    /// Every chunk template's name: default, finish, regular, bonus.
    static std::vector<std::string> TemplateNames();
    static std::vector<std::string> RegularNames();
    static std::vector<std::string> BonusNames();

    /// Registers the shared chunk materials, the elements' assets and every chunk template.
    static void Register();
    /// The ChunkArea of the named template (built on first use); null, with one error line, for a
    /// name that is not a chunk template.
    static ChunkArea* Load(std::string_view name);
    /// Load() of each name, in order; names that do not load are left out.
    static std::vector<ChunkArea*> LoadAll(const std::vector<std::string>& names);
};

}  // namespace Tarvex::Content
