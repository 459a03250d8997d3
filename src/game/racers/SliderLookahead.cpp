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

/// Storage kept from call to call: every bot looks ahead every frame.
struct Scratch {
    std::vector<Slider> near;
    /// Box centres by step of the horizon, then by slider: the same for every share tried.
    std::vector<Engine::Vector3> centres;
};

/// The killing sliders whose box may come within reach of the runner within the horizon.
void Near(Engine::Vector3 feet, float reach, float radius, float height, std::vector<Slider>& near) {
    near.clear();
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
}

/// Seconds until the runner, moving with `velocity`, first touches a slider; infinity if never
/// within the horizon. `centres` holds the steps worked out so far and gains those it needs.
float FirstContact(const std::vector<Slider>& sliders, std::vector<Engine::Vector3>& centres, Engine::Vector3 feet,
                   Engine::Vector3 velocity) {
    const std::size_t count = sliders.size();
    std::size_t step = 0;
    for (float t = kStep; t <= SliderLookahead::kHorizon + 1e-4f; t += kStep, ++step) {
        if (centres.size() == step * count)
            for (const Slider& s : sliders) centres.push_back(s.obstacle->PositionIn(t) + s.offset);
        const Engine::Vector3 at = feet + velocity * t;
        for (std::size_t i = 0; i < count; ++i) {
            const Engine::Vector3& centre = centres[step * count + i];
            if (std::abs(at.x - centre.x) < sliders[i].half.x && std::abs(at.z - centre.z) < sliders[i].half.z)
                return t;
        }
    }
    return std::numeric_limits<float>::infinity();
}

}  // namespace

float SliderLookahead::SafeShare(Engine::Vector3 feet, Engine::Vector3 velocity, float radius, float height) {
    thread_local Scratch scratch;
    velocity.y = 0;
    const float speed = glm::length(velocity);
    Near(feet, speed * kHorizon, radius, height, scratch.near);
    if (scratch.near.empty()) return 1;
    scratch.centres.clear();
    float best = kShares.front(), latest = -1;
    for (float share : kShares) {
        const float contact = FirstContact(scratch.near, scratch.centres, feet, velocity * share);
        if (contact == std::numeric_limits<float>::infinity()) return share;
        if (contact > latest) {
            latest = contact;
            best = share;
        }
    }
    return best;
}

}  // namespace Tarvex
