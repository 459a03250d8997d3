#pragma once
#include <memory>

#include "framework/persistence/IPrefsManager.h"

class DataContainer;

namespace Lumeno {

class IDataManager {
public:
    virtual ~IDataManager() = default;
    /// The checked store; null until the service is created.
    virtual std::shared_ptr<IPrefsManager> EncryptedPrefsManager() const = 0;
    /// The plain store; null until the service is created.
    virtual std::shared_ptr<IPrefsManager> DefaultPrefsManager() const = 0;
    /// The game's saved values. Throws Engine::NullReferenceError until the service is created.
    virtual ::DataContainer& DataContainer() const = 0;
};

}  // namespace Lumeno
