#include "game/racers/SkinsManager.h"

#include <fmt/format.h>

#include "platform/core/EngineLog.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace Tarvex {

void SkinsManager::Skin::SetActive(bool active) const {
    for (std::size_t i = 0; i < objs.size(); ++i) {
        const SkinPartData& part = objs[i];
        Engine::GameObject* obj = part.Obj();
        if (!obj) {
            // Only a shown skin is incomplete; hiding a missing part has nothing to do.
            if (active) Engine::EngineLog::Error(fmt::format("Skin part {} has no object and stays hidden", i));
            continue;
        }
        obj->SetActive(active);
        if (!active || part.Materials().empty()) continue;
        if (auto* renderer = obj->GetComponent<Engine::MeshRenderer>()) renderer->SetSharedMaterials(part.Materials());
        else Engine::EngineLog::Error(fmt::format("Skin part '{}' has materials but no mesh renderer", obj->Name()));
    }
}

void SkinsManager::SetActiveSkin() {
    const auto count = static_cast<int>(settings.skins.size());
    if (count == 0) return;
    for (const Skin& skin : settings.skins) skin.SetActive(false);
    // A negative id would index before the list; wrap it like a positive one.
    const int index = ((settings.activeSkinID % count) + count) % count;
    settings.skins[static_cast<std::size_t>(index)].SetActive(true);
}

void SkinsManager::OnStart() { SetActiveSkin(); }

void SkinsManager::VisitRefs(Engine::RefVisitor& v) {
    for (Skin& skin : settings.skins)
        for (SkinPartData& part : skin.objs) {
            v(part.obj);
            v(part.materials);
        }
}

}  // namespace Tarvex
