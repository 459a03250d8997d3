#pragma once
// The race's moments as one stream: game code raises each moment where it happens, and whoever
// wants to follow the race (the text trace, sounds, haptics) listens here instead of reaching into
// every obstacle and bonus. Raised synchronously, on the frame or physics step the moment happens.
#include <glm/vec3.hpp>

#include "platform/core/Event.h"

namespace Engine {
class Component;
class GameObject;
}  // namespace Engine

namespace Tarvex {

enum class RaceEventKind {
    Start,
    Knockdown,
    Getup,
    Death,
    Finish,
    Win,
    Lose,
    Coin,
    Jump,
    Speed,
    Rope,
    Punch,
};

struct RaceEvent {
    RaceEventKind kind;
    /// The runner the moment happened to; null for race-wide moments (start, win, lose).
    const Engine::GameObject* runner = nullptr;
    /// Where it happened, world space.
    glm::vec3 at{0.f};
    /// Kind-specific figure: for `Speed`, the speed factor (above 1 speeds up, below 1 slows down).
    float value = 0.f;
};

class RaceEvents {
public:
    /// Every race moment, in the order raised.
    static Engine::Event<const RaceEvent&>& Raised();
    static void Raise(const RaceEvent& event) { Raised().Raise(event); }
    /// A moment of one runner, where the runner stands now.
    static void Raise(RaceEventKind kind, const Engine::Component& runner, float value = 0.f);
    /// The moment's lower-case name, as the trace prints it ("start", "knockdown", …).
    static const char* Name(RaceEventKind kind);
};

}  // namespace Tarvex
