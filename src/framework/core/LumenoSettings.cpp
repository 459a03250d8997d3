/*
 * Hands out one settings object, loaded from resources on first use and kept for later calls.
 * SetInstance replaces it; after setting null, the next Instance call loads again.
 */
#include "framework/core/LumenoSettings.h"

#include "platform/core/EngineLog.h"
#include "platform/core/Errors.h"
#include "platform/core/Resources.h"

namespace Lumeno {
namespace {
Engine::Ref<LumenoSettings>& Stored() {
    static Engine::Ref<LumenoSettings> instance;
    return instance;
}
}  // namespace

LumenoSettings& LumenoSettings::Instance() {
    auto& stored = Stored();
    if (!stored) {
        Engine::EngineLog::Info("Load LumenoSettings");
        stored = Engine::Resources::Load<LumenoSettings>(kResourceName);
    }
    // A failed load leaves the reference empty, so the next call tries again.
    if (!stored) throw Engine::NullReferenceError("LumenoSettings not found!");
    return *stored;
}

void LumenoSettings::SetInstance(LumenoSettings* settings) {
    Engine::EngineLog::Info("Set LumenoSettings");
    Stored() = settings;
}

}  // namespace Lumeno
