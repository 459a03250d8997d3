#pragma once
// A persistent host for routines started by code that is not a component:
//   MonoHelpers::Instance().StartRoutine(...) / StopRoutine(handle).
#include "platform/core/Component.h"

namespace Lumeno {

class MonoHelpers final : public Engine::Component {
    ENGINE_COMPONENT(MonoHelpers)
public:
    /// Creates the "MonoHelpers" object on first use.
    static MonoHelpers& Instance();
};

}  // namespace Lumeno
