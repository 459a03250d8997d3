#pragma once
// The log service: owns the engine-log writer and the discarding logger behind the Log facade.
#include <memory>

#include "framework/core/ILogManager.h"
#include "platform/core/Component.h"

namespace Lumeno {

class LogManager final : public Engine::Component, public ILogManager {
    ENGINE_COMPONENT(LogManager)
public:
    /// The live log manager, or null.
    static ILogManager* Instance();

    ILogger& DefaultLogger() override { return *_defaultLogger; }
    ILogger& EditorLogger() override { return *_editorLogger; }

    void OnCreated() override;

private:
    std::shared_ptr<ILogger> _defaultLogger;
    std::shared_ptr<ILogger> _editorLogger;
};

}  // namespace Lumeno
