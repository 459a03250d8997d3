#pragma once
// One raw input event as a host hands it to Input: pointer presses, moves and releases from the
// mouse or a finger, and key presses. Positions are screen pixels, origin bottom-left.
#include <cstdint>
#include <string>

#include "platform/core/Math.h"

namespace Engine {

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    /// Virtual: the finger that keys and game pads drive (VirtualFinger).
    enum class Source { Mouse, Touch, Virtual };

    Kind kind = Kind::PointerMove;
    Source source = Source::Mouse;
    std::int64_t fingerId = 0;  // which touch, for Source::Touch
    /// Down and move: where the pointer is now. A relative move adds it to the current position.
    Vector2 position{0};
    bool relative = false;
    std::string key;  // key events: the key's name, e.g. "W"

    static InputEvent Down(Vector2 position, Source source = Source::Mouse, std::int64_t fingerId = 0) {
        return {Kind::PointerDown, source, fingerId, position, false, {}};
    }
    static InputEvent MoveTo(Vector2 position, Source source = Source::Mouse, std::int64_t fingerId = 0) {
        return {Kind::PointerMove, source, fingerId, position, false, {}};
    }
    static InputEvent MoveBy(Vector2 delta) { return {Kind::PointerMove, Source::Mouse, 0, delta, true, {}}; }
    static InputEvent Up(Source source = Source::Mouse, std::int64_t fingerId = 0) {
        return {Kind::PointerUp, source, fingerId, Vector2{0}, false, {}};
    }
    static InputEvent KeyPress(std::string name) {
        return {Kind::KeyDown, Source::Mouse, 0, Vector2{0}, false, std::move(name)};
    }
    static InputEvent KeyRelease(std::string name) {
        return {Kind::KeyUp, Source::Mouse, 0, Vector2{0}, false, std::move(name)};
    }
};

}  // namespace Engine
