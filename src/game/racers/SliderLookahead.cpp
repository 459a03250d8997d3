#include "game/racers/SliderLookahead.h"

#include <array>
#include <limits>
#include <vector>

#include "game/track/DeathOnCollision.h"
#include "game/track/MovingObstacle.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"

namespace Tarvex {

namespace {

constexpr std::array<float, 4> kShares{1.f, 0.5f, 0.f, -0.5f};
constexpr float kStep = 0.04f;

struct Slider {
    const MovingObstacle* obstacle;
    Engine::Vector3 offset;  // from the obstacle's position to its box's centre
    Engine::Vector3 half;    // half extents, widened by the runner's radius and the margin across
};

/// The killing sliders whose box may come within reach of the runner within the horizon.
std::vector<Slider> Near(Engine::Vector3 feet, float reach, float radius, float height) {
    std::vector<Slider> near;
    for (const MovingObstacle* obstacle : MovingObstacle::InPlay()) {
        const DeathOnCollision* killer = obstacle->GetComponent<DeathOnCollision>();
        const Engine::BoxCollider* box = obstacle->GetComponent<Engine::BoxCollider>();
        if (!killer || !killer->isCanKill || !box || !box->Enabled()) continue;
        const Engine::Vector3 scale = glm::abs(obstacle->GetTransform().LossyScale());
        const Engine::Vector3 half = box->Size() * scale * 0.5f;
        const Engine::Vector3 offset = box->Center() * scale;
        const Engine::Vector3 centre = obstacle->GetTransform().Position() + offset;
        // Above the runner's head or below its feet it passes by.
        if (centre.y - half.y > feet.y + height || centre.y + half.y < feet.y) continue;
        const float sweep = obstacle->settings.moveDistance * glm::length(obstacle->settings.direction);
        const float across = radius + SliderLookahead::kMargin;
        const float away = glm::length(Engine::Vector2(centre.x - feet.x, centre.z - feet.z));
        if (away > reach + sweep + glm::length(Engine::Vector2(half.x, half.z)) + across) continue;
        near.push_back({obstacle, offset, half + Engine::Vector3(across, 0, across)});
    }
    return near;
}

/// Seconds until the runner, moving with `velocity`, first touches a slider; infinity if never
/// within the horizon.
float FirstContact(const std::vector<Slider>& sliders, Engine::Vector3 feet, Engine::Vector3 velocity) {
    for (float t = kStep; t <= SliderLookahead::kHorizon + 1e-4f; t += kStep) {
        const Engine::Vector3 at = feet + velocity * t;
        for (const Slider& s : sliders) {
            const Engine::Vector3 centre = s.obstacle->PositionIn(t) + s.offset;
            if (std::abs(at.x - centre.x) < s.half.x && std::abs(at.z - centre.z) < s.half.z) return t;
        }
    }
    return std::numeric_limits<float>::infinity();
}

}  // namespace

float SliderLookahead::SafeShare(Engine::Vector3 feet, Engine::Vector3 velocity, float radius, float height) {
    velocity.y = 0;
    const float speed = glm::length(velocity);
    const std::vector<Slider> sliders = Near(feet, speed * kHorizon, radius, height);
    if (sliders.empty()) return 1;
    float best = kShares.front(), latest = -1;
    for (float share : kShares) {
        const float contact = FirstContact(sliders, feet, velocity * share);
        if (contact == std::numeric_limits<float>::infinity()) return share;
        if (contact > latest) {
            latest = contact;
            best = share;
        }
    }
    return best;
}

}  // namespace Tarvex
