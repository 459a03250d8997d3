#include "platform/input/Input.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <optional>
#include <set>
#include <string>

#include "platform/core/Runtime.h"

namespace Engine {
namespace {

std::string KeyName(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Orders key names without regard to ASCII case, so a query finds its key without building the
// upper-case name first: games ask for keys every frame.
struct KeyLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
        });
    }
};
using KeySet = std::set<std::string, KeyLess>;

struct Contact {
    InputEvent::Source source;
    std::int64_t fingerId;
    bool operator==(const Contact&) const = default;
};

struct State {
    std::deque<InputEvent> queue;
    // Latched for the current frame.
    bool wentDown = false, held = false, released = false;
    KeySet keysDown, keysUp;
    // Carried across frames.
    bool pressed = false;
    std::optional<Contact> primary;
    std::set<std::int64_t> extraFingers;
    KeySet keysHeld;
    Vector2 position{0};
    bool multiTouch = false;
};

void Poll();

// The state and the input phase come into being together, at the first use of either.
struct Installed {
    State state;
    Installed() {
        Runtime::AddPhaseHandler(Phase::PollInput, Poll);
        Runtime::OnReset().Add([this] { state = State{}; });
    }
};

State& S() {
    static Installed installed;
    return installed.state;
}

bool IsPrimary(const State& s, const InputEvent& e) {
    return s.primary && *s.primary == Contact{e.source, e.source == InputEvent::Source::Touch ? e.fingerId : 0};
}

/// Applies one event; false when it has to wait for the next frame.
bool Apply(State& s, const InputEvent& e) {
    using Kind = InputEvent::Kind;
    const bool touch = e.source == InputEvent::Source::Touch;
    switch (e.kind) {
        case Kind::PointerDown:
            if (s.pressed) {
                // Another finger while one already drives the pointer.
                if (touch && s.multiTouch && !IsPrimary(s, e)) s.extraFingers.insert(e.fingerId);
                return true;
            }
            if (s.released) return false;  // a second press in one frame waits for the next
            s.pressed = true;
            s.wentDown = true;
            s.primary = Contact{e.source, touch ? e.fingerId : 0};
            s.position = e.position;
            return true;
        case Kind::PointerMove:
            if (e.relative) {
                s.position += e.position;
            } else if (IsPrimary(s, e) || (!s.pressed && !touch)) {
                s.position = e.position;  // a hovering mouse moves the pointer too
            }
            return true;
        case Kind::PointerUp:
            if (s.pressed && IsPrimary(s, e)) {
                s.pressed = false;
                s.released = true;
                s.primary.reset();
            } else if (touch) {
                s.extraFingers.erase(e.fingerId);
            }
            return true;
        case Kind::KeyDown: {
            std::string key = KeyName(e.key);
            if (s.keysHeld.contains(key)) return true;  // auto-repeat
            if (s.keysUp.contains(key)) return false;
            s.keysHeld.insert(key);
            s.keysDown.insert(std::move(key));
            return true;
        }
        case Kind::KeyUp: {
            std::string key = KeyName(e.key);
            if (s.keysHeld.erase(key) > 0) s.keysUp.insert(std::move(key));
            return true;
        }
    }
    return true;
}

void Poll() {
    State& s = S();
    Input::BeforePoll().Raise();
    s.wentDown = s.released = false;
    s.keysDown.clear();
    s.keysUp.clear();
    while (!s.queue.empty()) {
        if (!Apply(s, s.queue.front())) break;
        s.queue.pop_front();
    }
    s.held = s.pressed || s.wentDown;
    Input::Polled().Raise();
}

}  // namespace

void Input::Enqueue(InputEvent event) { S().queue.push_back(std::move(event)); }

// Subscribing to either event installs the input phase, so a feeder never waits on a phase that
// nothing else has started yet.
Event<>& Input::BeforePoll() {
    S();
    static Event<> event;
    return event;
}

Event<>& Input::Polled() {
    S();
    static Event<> event;
    return event;
}

bool Input::PointerWentDown() { return S().wentDown; }
bool Input::PointerHeld() { return S().held; }
bool Input::PointerReleased() { return S().released; }
Vector2 Input::PointerPosition() { return S().position; }

// Most frames hold no key at all: the sets are asked only when they hold one.
bool Input::KeyWentDown(std::string_view name) {
    const State& s = S();
    return !s.keysDown.empty() && s.keysDown.contains(name);
}
bool Input::KeyHeld(std::string_view name) {
    const State& s = S();
    return (!s.keysHeld.empty() && s.keysHeld.contains(name)) || (!s.keysDown.empty() && s.keysDown.contains(name));
}
bool Input::KeyReleased(std::string_view name) {
    const State& s = S();
    return !s.keysUp.empty() && s.keysUp.contains(name);
}

bool Input::MultiTouchEnabled() { return S().multiTouch; }
void Input::SetMultiTouchEnabled(bool enabled) {
    S().multiTouch = enabled;
    if (!enabled) S().extraFingers.clear();
}

int Input::TouchCount() {
    const State& s = S();
    const bool primaryTouch = s.primary && s.primary->source == InputEvent::Source::Touch;
    return (primaryTouch ? 1 : 0) + static_cast<int>(s.extraFingers.size());
}

}  // namespace Engine
