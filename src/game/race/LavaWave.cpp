/*
 * While the race runs, each physics step moves the lava forward, pulls it up to the player if it
 * lags, and shifts it vertically to follow the ground. OnStart records the start position and ray
 * height that ResetLava and the height correction rely on. Killing runs apart from this, on
 * trigger contacts.
 */
#include "game/race/LavaWave.h"

#include <algorithm>
#include <cstdint>

#include "game/race/GameManager.h"
#include "game/racers/PersonController.h"
#include "game/racers/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/Physics.h"

namespace Tarvex {

void LavaWave::OnStart() {
    _initialPosition = GetTransform().Position();
    _hasInitialPosition = true;
    // A ray point at local height 2 with an offset of 0.5 is kept 2.5 above the ground.
    const Engine::Transform* point = settings.raycastPoint.Get();
    _raycastPointHeight = (point ? point->LocalPosition().y : 0.f) + settings.raycastOffset;
}

void LavaWave::ResetLava() {
    if (_hasInitialPosition) GetTransform().SetPosition(_initialPosition);
}

void LavaWave::OnPhysicsStep() {
    const GameManager* manager = GameManager::Instance();
    if (!manager || manager->CurrentGameState() != GameState::Gameplay) return;

    Engine::Transform& transform = GetTransform();
    const float advance = Engine::Time::FixedDeltaTime() * settings.speed;
    transform.SetPosition(transform.Position() + Engine::Math::kForward * advance);
    const Engine::Vector3 p = transform.Position();
    float z = p.z;
    // With an offset of 20 and the player at z 100, lava at 70 jumps to 80, while lava at 90 stays
    // where it is.
    if (const PlayerController* player = manager->Player())
        z = std::max(z, player->GetTransform().Position().z - settings.offsetToPlayer);
    // The ray point is a child of the lava, so this ray already starts from the advanced position;
    // a catch-up jump in z is applied only below.
    const float h = GetHeightOffset();
    transform.SetPosition({p.x, p.y + h, z});
}

float LavaWave::GetHeightOffset() const {
    const Engine::Transform* point = settings.raycastPoint.Get();
    if (!point) return 0;
    float height = _raycastPointHeight;
    const Engine::Vector3 origin = point->Position();
    Engine::RaycastHit hit;
    constexpr std::uint32_t kGround = Engine::Layers::MaskOf(Engine::Layers::kGround);
    if (Engine::Physics::Raycast(origin, -Engine::Math::kUp, hit, kRaycastDistance, kGround) && hit.gameObject &&
        !hit.gameObject->CompareTag("Rock"))
        height = origin.y - hit.point.y;
    // With 2.5 to keep and ground found 2 below, the lava rises by 0.5. When no ground counts,
    // height still equals the kept value and the result is 0.
    return _raycastPointHeight - height;
}

void LavaWave::OnTriggerEnter(Engine::Collider& other) {
    if (PersonController* person = other.GetGameObject().GetComponent<PersonController>()) {
        person->Death();
        return;
    }
    // A knocked-down runner touches the lava with its ragdoll's limbs only; it dies all the same,
    // at the first limb.
    PersonController* owner = other.GetGameObject().GetComponentInParent<PersonController>();
    if (owner && owner->IsFallen() && !owner->IsDead()) owner->Death();
}

void LavaWave::VisitRefs(Engine::RefVisitor& v) { v(settings.raycastPoint); }

}  // namespace Tarvex
