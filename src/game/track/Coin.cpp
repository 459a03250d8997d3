#include "game/track/Coin.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "framework/persistence/DataContainer.h"
#include "framework/persistence/DataManager.h"
#include "framework/util/MathExtensions.h"
#include "game/race/RaceEvents.h"
#include "game/race/UIManager.h"
#include "game/racers/AIPersonController.h"
#include "game/racers/PersonController.h"
#include "platform/core/EngineLog.h"
#include "platform/core/FrameHistory.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace Tarvex {

namespace {
bool SameBits(const Engine::Quaternion& a, const Engine::Quaternion& b) {
    return std::memcmp(&a, &b, sizeof(Engine::Quaternion)) == 0;
}

// All coins spin at the same speed from the same start, so in a frame their parts turn by the same
// angle and mostly hold the same rotation: the turn and the turned rotation are worked out once for
// all of them (the very values each part would work out for itself).
struct Spin {
    std::uint32_t degreesBits = 0;
    Engine::Quaternion turn{1, 0, 0, 0};
    Engine::Quaternion from{1, 0, 0, 0};
    Engine::Quaternion to{1, 0, 0, 0};
    bool turned = false;

    /// `rotation` turned by `degrees` about the vertical axis of the frame it is given in.
    Engine::Quaternion Turned(const Engine::Quaternion& rotation, float degrees) {
        const auto bits = std::bit_cast<std::uint32_t>(degrees);
        if (bits != degreesBits) {
            degreesBits = bits;
            turn = Engine::Math::Euler({0, degrees, 0});
            turned = false;
        }
        if (!turned || !SameBits(rotation, from)) {
            from = rotation;
            to = turn * rotation;
            turned = true;
        }
        return to;
    }
};
Spin g_spin;
}  // namespace

Coin::Coin(const Coin& other)
    : Component(other),
      settings(other.settings),
      _shownTo(other._shownTo),
      _dueTo(other.IsActiveAndEnabled() ? LastCountedFrame() : other._dueTo) {}

std::uint64_t Coin::LastCountedFrame() {
    return Engine::FrameHistory::Frames() - (Engine::FrameHistory::InFramePass() ? 1 : 0);
}

void Coin::SpinTo(std::uint64_t frame) {
    if (frame <= _shownTo) return;
    const std::vector<Engine::Transform*>& parts = GetTransform().Children();
    Engine::FrameHistory::Replay(_shownTo, frame, [&](float deltaTime) {
        const float degrees = settings.rotationSpeed * deltaTime;
        for (Engine::Transform* part : parts) part->SetLocalRotation(g_spin.Turned(part->LocalRotation(), degrees));
    });
    _shownTo = frame;
}

void Coin::OnEnabled() {
    // The frames owed from before it stopped; those since are not its own.
    SpinTo(_dueTo);
    _shownTo = Engine::FrameHistory::Frames();
}

void Coin::OnDisabled() { _dueTo = LastCountedFrame(); }

void Coin::OnBeforeRender() { SpinTo(Engine::FrameHistory::Frames()); }

void Coin::OnTriggerEnter(Engine::Collider& other) {
    const Engine::GameObject& runner = other.GetGameObject();
    if (runner.GetComponent<AIPersonController>()) {
        GetGameObject().SetActive(false);
        return;
    }
    const PersonController* person = runner.GetComponent<PersonController>();
    if (!person) return;
    RaceEvents::Raise(RaceEventKind::Coin, *person);
    Collect();
    GetGameObject().SetActive(false);
}

void Coin::Collect() {
    Lumeno::IDataManager* data = Lumeno::DataManager::Instance();
    if (!data) {
        Engine::EngineLog::Error("Coin: no data manager; the coin is not counted");
        return;
    }
    ::DataContainer& saved = data->DataContainer();
    saved.SetCoins(Lumeno::MathExtensions::SaturatingAdd(saved.Coins(), 1));
    if (UIManager* hud = UIManager::Instance()) hud->SetCoinCounterText(saved.Coins());
}

}  // namespace Tarvex
