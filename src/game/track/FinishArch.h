#pragma once
// The finish line. The player's runner passing it during a race wins the level a second later
// (real time); any runner passing it during a race sets off the arch's celebration effects. Bots
// neither win nor lose anything here.
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenHandle.h"

namespace Tarvex {

class FinishArch final : public Engine::Component {
    ENGINE_COMPONENT(FinishArch)
public:
    /// Real seconds between the player's runner passing the arch and the win.
    static constexpr float kLevelCompleteDelay = 1.f;

    struct Settings {
        /// Celebration effects of the arch.
        std::vector<Engine::Ref<Engine::ParticleSystem>> particles{};
    };
    Settings settings;

    FinishArch() = default;
    explicit FinishArch(Settings s) : settings(std::move(s)) {}

    void OnTriggerEnter(Engine::Collider& other) override;
    void VisitRefs(Engine::RefVisitor& v) override;

private:
    /// The pending win; one per race, however often the runner crosses the trigger.
    Engine::TweenHandle _levelComplete;
};

}  // namespace Tarvex
