/*
 * Registers a resource template for each chunk spec and looks them up again by name. The name
 * lists and the registration both go through ResourceName, so a listed name matches a registered
 * one. Register has to run before Load, since it only stores factories and a chunk is built when
 * its template is loaded.
 */
#include "content/chunks/ChunkLibrary.h"

#include <fmt/format.h>

#include "content/chunks/ChunkBuilder.h"
#include "content/chunks/ChunkDefinitions.h"
#include "content/chunks/ChunkElementBuilder.h"
#include "content/chunks/ChunkMaterials.h"
#include "game/track/ChunkArea.h"
#include "platform/core/EngineLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"

namespace Tarvex::Content {
namespace {

std::string ResourceName(const ChunkSpec& spec) { return fmt::format("Chunks/{}", spec.name); }

std::vector<std::string> NamesOf(bool (*wanted)(ChunkSet)) {
    std::vector<std::string> names;
    for (const ChunkSpec& spec : ChunkDefinitions::All())
        if (wanted(spec.set)) names.push_back(ResourceName(spec));
    return names;
}

}  // namespace

std::vector<std::string> ChunkLibrary::TemplateNames() {
    return NamesOf([](ChunkSet) { return true; });
}

std::vector<std::string> ChunkLibrary::RegularNames() {
    return NamesOf([](ChunkSet s) { return s == ChunkSet::Regular; });
}

std::vector<std::string> ChunkLibrary::BonusNames() {
    return NamesOf([](ChunkSet s) { return s == ChunkSet::Bonus; });
}

void ChunkLibrary::Register() {
    ChunkMaterials::Register();
    ChunkElementBuilder::RegisterAssets();
    // The factory captures the spec by reference, so the specs must stay alive and in place for as
    // long as a template may still be built.
    for (const ChunkSpec& spec : ChunkDefinitions::All())
        Engine::Resources::RegisterTemplate(ResourceName(spec), [&spec] { return ChunkBuilder::Build(spec); });
}

ChunkArea* ChunkLibrary::Load(std::string_view name) {
    auto* root = Engine::Resources::Load<Engine::GameObject>(name);
    // A missing resource and an object without a ChunkArea end in the same error and null.
    ChunkArea* area = root ? root->GetComponent<ChunkArea>() : nullptr;
    if (!area) Engine::EngineLog::Error(fmt::format("No chunk template '{}'", name));
    return area;
}

std::vector<ChunkArea*> ChunkLibrary::LoadAll(const std::vector<std::string>& names) {
    std::vector<ChunkArea*> areas;
    for (const std::string& name : names)
        if (ChunkArea* area = Load(name)) areas.push_back(area);
    return areas;
}

}  // namespace Tarvex::Content
