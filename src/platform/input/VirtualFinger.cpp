/*
 * Each input phase, Feed reads the latched keys and the stored stick value and queues a press, a
 * sideways drag or a release for the primary pointer. The down flag records whether this finger
 * made the press, so it only lifts what it put down.
 */
#include "platform/input/VirtualFinger.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

namespace Engine {
namespace {

struct State {
    bool down = false;
    float stick = 0;
};

State& S() {
    static State state;
    return state;
}

bool AnyHeld(std::initializer_list<const char*> keys) {
    return std::any_of(keys.begin(), keys.end(), [](const char* key) { return Input::KeyHeld(key); });
}

void Feed() {
    State& s = S();
    const float stick = std::abs(s.stick) < VirtualFinger::kStickDeadZone ? 0.f : s.stick;
    // Opposite keys cancel out to 0, which alone doesn't hold the finger down.
    const float keys =
        (AnyHeld({"D", "Right", "PadRight"}) ? 1.f : 0.f) - (AnyHeld({"A", "Left", "PadLeft"}) ? 1.f : 0.f);
    const float steer = std::clamp(keys + stick, -1.f, 1.f);
    const bool active = steer != 0 || AnyHeld({"Space", "Return", "Enter", "PadA"});
    // While something else holds the pointer no press is queued; the test is repeated each frame
    // as long as an input stays active.
    if (active && !s.down && !Input::PointerHeld()) {
        const Vector2 centre{static_cast<float>(Screen::Width()) / 2, static_cast<float>(Screen::Height()) / 2};
        Input::Enqueue(InputEvent::Down(centre, InputEvent::Source::Virtual));
        s.down = true;
    } else if (active && s.down && steer != 0) {
        // At full steer on a 1080 pixel wide screen, a frame of 1/60 s drags 10.8 pixels.
        const float dx =
            steer * VirtualFinger::kDragRate * static_cast<float>(Screen::Width()) * Time::UnscaledDeltaTime();
        Input::Enqueue(InputEvent::MoveBy(Vector2{dx, 0}));
    } else if (!active && s.down) {
        Input::Enqueue(InputEvent::Up(InputEvent::Source::Virtual));
        s.down = false;
    }
}

}  // namespace

void VirtualFinger::Install() {
    static const bool installed = [] {
        Input::BeforePoll().Add(Feed);
        Runtime::OnReset().Add([] { S() = State{}; });
        return true;
    }();
    (void)installed;
}

// NaN has to be caught first, since clamp would let it through.
void VirtualFinger::SetStick(float x) { S().stick = std::isnan(x) ? 0.f : std::clamp(x, -1.f, 1.f); }

bool VirtualFinger::IsDown() { return S().down; }

}  // namespace Engine
