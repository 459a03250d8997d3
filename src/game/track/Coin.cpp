#include "game/track/Coin.h"

#include <bit>
#include <cstdint>

#include "framework/persistence/DataContainer.h"
#include "framework/persistence/DataManager.h"
#include "framework/util/MathExtensions.h"
#include "game/race/RaceEvents.h"
#include "game/race/UIManager.h"
#include "game/racers/AIPersonController.h"
#include "game/racers/PersonController.h"
#include "platform/core/EngineLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace Tarvex {

namespace {
// All coins spin at the same speed, so in a frame they all turn by the same angle: the turn is
// worked out once for that angle (the very value Rotate would work out for each coin).
Engine::Quaternion YawTurn(float degrees) {
    static float lastDegrees = 0;
    static Engine::Quaternion lastTurn = Engine::Math::Euler({0, 0, 0});
    if (std::bit_cast<std::uint32_t>(degrees) != std::bit_cast<std::uint32_t>(lastDegrees)) {
        lastDegrees = degrees;
        lastTurn = Engine::Math::Euler({0, degrees, 0});
    }
    return lastTurn;
}
}  // namespace

void Coin::OnFrame() {
    Engine::Transform& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() * YawTurn(settings.rotationSpeed * Engine::Time::DeltaTime()));
}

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
