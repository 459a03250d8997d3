#pragma once
// Scene queries and world-wide settings of the physics module. Queries see the world of the active
// scene (shared by the persistent objects) as of the last change: bodies and colliders added or
// moved by code since the last physics step are brought in first.
#include <cstddef>
#include <cstdint>
#include <limits>

#include "platform/core/Math.h"
#include "platform/physics/Layers.h"
#include "platform/core/Ray.h"
#include "platform/physics/RaycastHit.h"

namespace Engine {

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
public:
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();
    /// Longer rays are cut to this length.
    static constexpr float kMaxRayLength = 1e5f;

    /// Closest collider hit by the ray within `maxDistance` whose object's layer is in `layerMask`.
    /// A ray that starts inside a collider does not hit that collider. Mesh colliders are hit from
    /// their front side only. Triggers are hit when `triggers` says so (UseGlobal: QueriesHitTriggers).
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        std::uint32_t layerMask = Layers::DefaultRaycastLayers(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                        std::uint32_t layerMask = Layers::DefaultRaycastLayers(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        std::uint32_t layerMask = Layers::DefaultRaycastLayers(),
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    /// Default (0, -9.81, 0).
    static Vector3 Gravity();
    static void SetGravity(Vector3 gravity);
    /// Whether ray casts hit triggers by default (true unless changed).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    /// Bodies and colliders visited by the last bringing-up-to-date of the world before a query or
    /// step: only what moved or changed since the one before, unless bodies, colliders or joints
    /// came, went or changed shape.
    static std::size_t LastSyncVisits();
};

}  // namespace Engine
