/*
 * Maps each SDL event to at most one queued InputEvent, or to a stick update for VirtualFinger.
 * Handle picks the case and returns false for what it doesn't use, while the point helpers bring
 * mouse and touch positions to the same screen pixels through WindowToScreen. No state is kept
 * here; presses and holds are worked out by Input when it applies its queue.
 */
#include "platform/input/SdlInput.h"

#include <SDL.h>

#include "platform/core/Screen.h"
#include "platform/input/Input.h"
#include "platform/input/VirtualFinger.h"

namespace Engine {
namespace {

// An unknown window or one with a zero side falls back to the screen's size, which makes the scale
// 1 and avoids dividing by zero.
Vector2 MousePoint(Uint32 windowId, int x, int y) {
    Vector2 size{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (w > 0 && h > 0) size = Vector2{static_cast<float>(w), static_cast<float>(h)};
    }
    return SdlInput::WindowToScreen(Vector2{static_cast<float>(x), static_cast<float>(y)}, size);
}

/// Touch coordinates are fractions of the window, origin top-left.
Vector2 TouchPoint(float x, float y) { return SdlInput::WindowToScreen(Vector2{x, y}, Vector2{1, 1}); }

// A null result means the button has no key, and Handle then reports the event as unused.
const char* PadKey(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return "PadA";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "PadLeft";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "PadRight";
        default: return nullptr;
    }
}

}  // namespace

void SdlInput::StartControllers() {
    // SDL counts subsystem starts, so the check keeps a repeated call from adding another.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Both sides of windowSize must be non-zero. For a 540 x 960 window on a 1080 x 1920 screen the
// scale is 2, so the point (135, 240) becomes (270, 1440): y is flipped after scaling.
Vector2 SdlInput::WindowToScreen(Vector2 windowPoint, Vector2 windowSize) {
    const Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    const Vector2 scale = screen / windowSize;
    return Vector2{windowPoint.x * scale.x, screen.y - windowPoint.y * scale.y};
}

bool SdlInput::Handle(const SDL_Event& e) {
    using Source = InputEvent::Source;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                Input::Enqueue(InputEvent::Down(MousePoint(e.button.windowID, e.button.x, e.button.y)));
            else Input::Enqueue(InputEvent::Up());
            return true;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            Input::Enqueue(InputEvent::MoveTo(MousePoint(e.motion.windowID, e.motion.x, e.motion.y)));
            return true;
        case SDL_FINGERDOWN:
            // The finger's id goes along so that Input can tell the primary finger from the
            // others.
            Input::Enqueue(InputEvent::Down(TouchPoint(e.tfinger.x, e.tfinger.y), Source::Touch, e.tfinger.fingerId));
            return true;
        case SDL_FINGERMOTION:
            Input::Enqueue(InputEvent::MoveTo(TouchPoint(e.tfinger.x, e.tfinger.y), Source::Touch, e.tfinger.fingerId));
            return true;
        case SDL_FINGERUP: Input::Enqueue(InputEvent::Up(Source::Touch, e.tfinger.fingerId)); return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const char* name = SDL_GetKeyName(e.key.keysym.sym);
            // SDL gives an empty name for a key it can't name; such a key is not queued. A real
            // name is copied into the event's string, as SDL may reuse its buffer on the next
            // call.
            if (!name || !*name) return false;
            Input::Enqueue(e.type == SDL_KEYDOWN ? InputEvent::KeyPress(name) : InputEvent::KeyRelease(name));
            return true;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Kept open for the rest of the process; SDL closes it when the device goes.
            return SDL_GameControllerOpen(e.cdevice.which) != nullptr;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* key = PadKey(e.cbutton.button);
            if (!key) return false;
            Input::Enqueue(e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::KeyPress(key)
                                                              : InputEvent::KeyRelease(key));
            return true;
        }
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX) return false;
            // The axis runs from -32768 to 32767, so full left comes out just below -1 and
            // SetStick clamps it.
            VirtualFinger::SetStick(static_cast<float>(e.caxis.value) / 32767.f);
            return true;
        default: return false;
    }
}

}  // namespace Engine
