#pragma once
#include <memory>

#include "framework/persistence/IDataManager.h"
#include "platform/core/Ref.h"

/// Typed view of the game's saved values. Every access goes to the data manager's plain store, with
/// no caching, so a value never written reads as 0 — except the haptics switch, which is on until
/// switched off.
class DataContainer {
public:
    explicit DataContainer(Engine::Ref<Lumeno::IDataManager> dataManager);

    int Level() const;
    void SetLevel(int value);
    float VolumeSound() const;
    void SetVolumeSound(float value);
    float VolumeMusic() const;
    void SetVolumeMusic(float value);
    int Coins() const;
    void SetCoins(int value);
    bool HapticsEnabled() const;
    void SetHapticsEnabled(bool enabled);

private:
    /// Throws Engine::NullReferenceError when the manager is gone or has no plain store.
    std::shared_ptr<Lumeno::IPrefsManager> Store() const;

    Engine::Ref<Lumeno::IDataManager> _dataManager;
};
