#pragma once
// Rocks held in place until a runner first touches this object's collider; then they fall and
// tumble under physics for the rest of the level. What they do to runners is up to the contact
// components placed on them.
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/Rigidbody.h"

namespace Tarvex {

class FallingRocks final : public Engine::Component {
    ENGINE_COMPONENT(FallingRocks)
public:
    struct Settings {
        /// The rocks, kinematic until released.
        std::vector<Engine::Ref<Engine::Rigidbody>> rocksRigedbodies{};
    };
    Settings settings;

    FallingRocks() = default;
    explicit FallingRocks(Settings s) : settings(std::move(s)) {}

    /// The first contact of a runner releases the rocks and disables this component.
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void VisitRefs(Engine::RefVisitor& v) override;
};

}  // namespace Tarvex
