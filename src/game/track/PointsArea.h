#pragma once
// Spawn points of a chunk: on the start chunk where the player and the bots appear (one bot per
// point at most), on the finish chunk the destinations the bots run to.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace Tarvex {

class PointsArea final : public Engine::Component {
    ENGINE_COMPONENT(PointsArea)
public:
    struct Settings {
        Engine::Ref<Engine::Transform> playerSpawnPoint;
        std::vector<Engine::Ref<Engine::Transform>> aiSpawnPoints;
    };
    Settings settings;

    Engine::Transform* PlayerSpawnPoint() const { return settings.playerSpawnPoint.Get(); }
    const std::vector<Engine::Ref<Engine::Transform>>& AISpawnPoints() const { return settings.aiSpawnPoints; }

    void VisitRefs(Engine::RefVisitor& v) override {
        v(settings.playerSpawnPoint);
        v(settings.aiSpawnPoints);
    }
};

}  // namespace Tarvex
