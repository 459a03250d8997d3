#pragma once
#include "framework/core/ILoadableService.h"
#include "platform/core/Component.h"

namespace Lumeno {

/// Base of services placed in the start-up component's editor lists.
class LoadableMonoService : public Engine::Component, public ILoadableService {};

}  // namespace Lumeno
