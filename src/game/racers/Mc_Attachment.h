#pragma once
// Marks a clothing piece with the body slot it fits.
#include "game/racers/Customizer.h"
#include "platform/core/Component.h"

namespace Tarvex {

class Mc_Attachment final : public Engine::Component {
    ENGINE_COMPONENT(Mc_Attachment)
public:
    struct Settings {
        Customizer::Type type = Customizer::Type::UpperBody;
    };
    Settings settings;

    Mc_Attachment() = default;
    explicit Mc_Attachment(Settings s) : settings(s) {}
};

}  // namespace Tarvex
