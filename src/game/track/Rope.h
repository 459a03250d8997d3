#pragma once
// A rope that carries the first runner grabbing it 20 units along the track, once per level. The
// runner hangs one unit below the grip point with gravity off and its speed held at 0 while the
// rope swings to -30 degrees; the rope stays there afterwards. Both motions advance in the
// physics step, and the runner is moved by position, not by forces.
#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenHandle.h"

namespace Tarvex {

class PersonController;

class Rope final : public Engine::Component {
    ENGINE_COMPONENT(Rope)
public:
    /// How far the rope carries a runner along +z.
    static constexpr float kCarryDistance = 20.f;
    /// The rope's x Euler angle at the end of the swing, degrees.
    static constexpr float kSwingAngle = -30.f;

    struct Settings {
        /// The grip point.
        Engine::Ref<Engine::Transform> point{};
        /// Seconds of the swing.
        float time = 0;
    };
    Settings settings;

    Rope() = default;
    explicit Rope(Settings s) : settings(std::move(s)) {}

    /// The rope can still be used.
    bool RopeReady() const { return _ropeReady; }

    void OnStart() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnDestroyed() override;
    void VisitRefs(Engine::RefVisitor& v) override;

private:
    void Grab(PersonController& person);
    /// Gives the carried runner its gravity, speed and running state back.
    void Release();

    bool _ropeReady = true;
    /// Forward speed of the carried runner, given back at the end of the swing.
    float _playerSpeed = 0;
    Engine::Ref<PersonController> _rider;
    Engine::TweenHandle _carry;
};

}  // namespace Tarvex
