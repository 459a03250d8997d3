#pragma once
// The wave of lava that rolls up the track behind the runners during a race and kills every runner
// it touches. It moves along +z at a constant speed, never trails the player's runner by more than
// a set distance, and keeps its ray point at a fixed height over the "Ground" below (rocks do not
// count as ground). Outside a race it stands still but still kills; while its object is inactive
// (bonus levels) it does neither.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace Tarvex {

class LavaWave final : public Engine::Component {
    ENGINE_COMPONENT(LavaWave)
public:
    /// Length of the downward ray that looks for the ground.
    static constexpr float kRaycastDistance = 100.f;

    struct Settings {
        /// Forward speed, units per second.
        float speed = 0;
        /// Largest distance along z by which the lava may trail the player's runner.
        float offsetToPlayer = 0;
        /// A child of the lava from which the ground is sought.
        Engine::Ref<Engine::Transform> raycastPoint{};
        /// Added to the ray point's own height to give the height kept above the ground.
        float raycastOffset = 0;
    };
    Settings settings;

    LavaWave() = default;
    explicit LavaWave(Settings s) : settings(std::move(s)) {}

    /// Back to where the lava stood at its first frame. Before that it has not moved, so there is
    /// nothing to undo.
    void ResetLava();
    /// Vertical move that puts the ray point back at its height over the ground found below it; 0
    /// over a gap, a rock or without a ray point.
    float GetHeightOffset() const;

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void VisitRefs(Engine::RefVisitor& v) override;

private:
    float _raycastPointHeight = 0;
    Engine::Vector3 _initialPosition{0};
    bool _hasInitialPosition = false;
};

}  // namespace Tarvex
