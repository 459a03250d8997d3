#pragma once
// Shows exactly one of a runner's skins. Every runner template carries one; the skin is chosen once,
// before the first frame, from `activeSkinID` taken modulo the number of skins.
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Material.h"

namespace Tarvex {

class SkinsManager final : public Engine::Component {
    ENGINE_COMPONENT(SkinsManager)
public:
    /// One object of a skin; its mesh renderer takes `materials` when the skin is shown.
    struct SkinPartData {
        Engine::Ref<Engine::GameObject> obj;
        /// Given to the part's renderer as its whole material array on show; empty keeps what it has.
        std::vector<Engine::Ref<Engine::Material>> materials;

        Engine::GameObject* Obj() const { return obj.Get(); }
        const std::vector<Engine::Ref<Engine::Material>>& Materials() const { return materials; }
    };

    struct Skin {
        std::vector<SkinPartData> objs;

        /// Activates or deactivates every part; showing also hands over the part's materials.
        /// Hiding never touches materials.
        void SetActive(bool active) const;
    };

    struct Settings {
        std::vector<Skin> skins;
        /// Zero or positive; used modulo the number of skins.
        int activeSkinID = 0;
    };
    Settings settings;

    SkinsManager() = default;
    explicit SkinsManager(Settings s) : settings(std::move(s)) {}

    /// Hides every skin, then shows the chosen one. Without skins there is nothing to show and
    /// nothing is touched.
    void SetActiveSkin();

    void OnStart() override;
    void VisitRefs(Engine::RefVisitor& v) override;
};

}  // namespace Tarvex
