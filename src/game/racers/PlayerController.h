#pragma once
// Turns the finger into the motion of the player's runner. During a race the runner always runs
// forward; the horizontal drag of the held finger, measured from where it went down, shifts it
// sideways (physics step) and steers it (hold event, every frame); with no finger down it
// straightens. Outside a race the runner idles and the finger is ignored.
#include <utility>

#include "framework/input/IInputController.h"
#include "framework/input/IMouseData.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Tarvex {

class PersonController;

class PlayerController final : public Engine::Component {
    ENGINE_COMPONENT(PlayerController)
public:
    struct Settings {
        /// Horizontal drag, as a fraction of the screen width, that gives full steering; > 0.
        float maxXDelta = 0;
        /// Marker shown over the runner once a race runs.
        Engine::Ref<Engine::GameObject> indicator{};
    };
    Settings settings;

    PlayerController() = default;
    explicit PlayerController(Settings s) : settings(std::move(s)) {}

    Tarvex::PersonController* PersonController() const { return _personController.Get(); }
    void ResetPlayer();

    void OnMouseTouchedHandler(const Lumeno::IMouseData& mouseData);
    void OnMouseHoldHandler(const Lumeno::IMouseData& mouseData);
    void OnMouseReleasedHandler(const Lumeno::IMouseData& mouseData);

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;
    void VisitRefs(Engine::RefVisitor& v) override;

private:
    /// The drag since touch-down as a fraction of the screen width.
    static float DragFraction(const Lumeno::IMouseData& mouseData);

    Engine::Ref<Tarvex::PersonController> _personController;
    /// The input service the handlers are subscribed to, to unsubscribe when destroyed.
    Engine::Ref<Lumeno::IInputController> _input;
};

}  // namespace Tarvex
