#pragma once
// Follows spikes that an animation raises and lowers: while they stand fully raised, bots path
// around them. It does not move the spikes.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/navigation/NavigationObstacle.h"

namespace Tarvex {

class SpikesObstacle final : public Engine::Component {
    ENGINE_COMPONENT(SpikesObstacle)
public:
    struct Settings {
        /// Makes bots path around the spikes while enabled.
        Engine::Ref<Engine::NavigationObstacle> navigationObstacle{};
        /// Height mark of fully raised spikes.
        Engine::Ref<Engine::Transform> maxHeightPoint{};
        /// A point that moves with the spikes.
        Engine::Ref<Engine::Transform> spikePoint{};
    };
    Settings settings;

    SpikesObstacle() = default;
    explicit SpikesObstacle(Settings s) : settings(std::move(s)) {}

    void OnStart() override;
    void OnFrame() override;
    void VisitRefs(Engine::RefVisitor& v) override;
};

}  // namespace Tarvex
