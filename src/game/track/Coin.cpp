#include "game/track/Coin.h"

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
#include "platform/physics/Collider.h"

namespace Tarvex {

void Coin::OnFrame() { GetTransform().Rotate({0, settings.rotationSpeed * Engine::Time::DeltaTime(), 0}); }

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
