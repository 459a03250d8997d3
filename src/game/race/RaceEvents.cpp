/*
 * Holds the one event behind the race's moments and builds a moment from a runner: its game
 * object, its position at the time of the call and the given figure.
 */
#include "game/race/RaceEvents.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace Tarvex {

Engine::Event<const RaceEvent&>& RaceEvents::Raised() {
    // Built on the first call, so a listener can subscribe before anything has been raised.
    static Engine::Event<const RaceEvent&> raised;
    return raised;
}

void RaceEvents::Raise(RaceEventKind kind, const Engine::Component& runner, float value) {
    Raise({kind, &runner.GetGameObject(), runner.GetTransform().Position(), value});
}

const char* RaceEvents::Name(RaceEventKind kind) {
    switch (kind) {
        case RaceEventKind::Start: return "start";
        case RaceEventKind::Knockdown: return "knockdown";
        case RaceEventKind::Getup: return "getup";
        case RaceEventKind::Death: return "death";
        case RaceEventKind::Finish: return "finish";
        case RaceEventKind::Win: return "win";
        case RaceEventKind::Lose: return "lose";
        case RaceEventKind::Coin: return "coin";
        case RaceEventKind::Jump: return "jump";
        case RaceEventKind::Speed: return "speed";
        case RaceEventKind::Rope: return "rope";
        case RaceEventKind::Punch: return "punch";
    }
    // Reached only by a value outside the enumeration, since every kind has its case.
    return "?";
}

}  // namespace Tarvex
