#pragma once
// The pointer service object. The pointer record and its events are built on the input platform; until then the
// service holds its place in start-up as the single persistent instance.
#include "platform/core/Component.h"

namespace Lumeno {

class InputController final : public Engine::Component {
    ENGINE_COMPONENT(InputController)
public:
    static InputController* Instance();
    void OnCreated() override;
};

}  // namespace Lumeno
