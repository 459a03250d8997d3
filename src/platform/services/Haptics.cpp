/*
 * Turns feedback requests into rumble pulses. Each public request goes through Play, which reports
 * it to Played, opens the device if that has not been tried, and maps kind and level to a strength
 * and duration.
 */
#include "platform/services/Haptics.h"

#include <SDL.h>

#include <algorithm>

#include "platform/core/Runtime.h"

namespace Engine {
namespace {

struct Pulse {
    float strength;  // 0..1
    Uint32 ms;
};

struct Device {
    bool tried = false;
    SDL_Haptic* haptic = nullptr;
};

Device& D() {
    static Device device;
    return device;
}

/// Opens the first rumble-capable device once, never when headless.
SDL_Haptic* Open() {
    Device& d = D();
    if (d.tried || Application::IsHeadless()) return d.haptic;
    // Set before the attempt, so a failure is not retried on later requests.
    d.tried = true;
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
    for (int i = 0; i < SDL_NumHaptics() && !d.haptic; ++i) {
        SDL_Haptic* h = SDL_HapticOpen(i);
        if (h && SDL_HapticRumbleInit(h) == 0) {
            d.haptic = h;
        } else if (h) {
            SDL_HapticClose(h);
        }
    }
    if (!d.haptic) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    return d.haptic;
}

void Play(Haptics::Request request) {
    // Raised before the device check, so listeners hear requests even without a device, with the
    // level as given, not clamped.
    Haptics::Played().Raise(request);
    SDL_Haptic* haptic = Open();
    if (!haptic) return;
    const int level = std::clamp(request.level, 0, 2);
    Pulse pulse{0.3f, 20};
    switch (request.kind) {
        case Haptics::Kind::Impact:
            // Level 2 gives strength 0.95 for 55 ms; a Notification at 2 gives 1.0 for 140 ms, so
            // the clamp above keeps strength within 1.
            pulse = {0.35f + 0.3f * static_cast<float>(level), static_cast<Uint32>(25 + 15 * level)};
            break;
        case Haptics::Kind::Notification:
            pulse = {0.5f + 0.25f * static_cast<float>(level), static_cast<Uint32>(60 + 40 * level)};
            break;
        case Haptics::Kind::Selection: break;
    }
    SDL_HapticRumblePlay(haptic, pulse.strength, pulse.ms);
}

}  // namespace

void Haptics::Impact(int strength) { Play({Kind::Impact, strength}); }
void Haptics::Notification(int kind) { Play({Kind::Notification, kind}); }
void Haptics::Selection() { Play({Kind::Selection, 0}); }

Event<Haptics::Request>& Haptics::Played() {
    static Event<Request> event;
    return event;
}

// Does not open anything itself: false until a request has opened a device.
bool Haptics::HasDevice() { return D().haptic != nullptr; }

}  // namespace Engine
