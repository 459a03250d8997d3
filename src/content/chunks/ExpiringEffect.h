#pragma once
// Removes a one-shot effect's object once it has played out. The hammers copy their impact effect
// at every slam and leave the copy alone; without this the copies would pile up in the scene.
#include "platform/core/Component.h"

namespace Tarvex::Content {

class ExpiringEffect final : public Engine::Component {
    ENGINE_COMPONENT(ExpiringEffect)
public:
    struct Settings {
        /// Seconds of game time from the first frame to the removal.
        float lifetime = 1;
    };
    Settings settings;

    ExpiringEffect() = default;
    explicit ExpiringEffect(Settings s) : settings(s) {}

    void OnStart() override;
};

}  // namespace Tarvex::Content
