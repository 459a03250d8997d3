#pragma once
// A marker component on particle-effect templates; it has no settings and does nothing by itself.
#include "platform/core/Component.h"

namespace Tarvex {

class PEDestoryTimed final : public Engine::Component {
    ENGINE_COMPONENT(PEDestoryTimed)
};

}  // namespace Tarvex
