/*
 * Sets up and tears down the world for track tests and reads runner state for them. Saved values
 * are opened before the runner world starts and closed after it ends, so they are available for
 * its whole life.
 */
#include "game/track/TrackWorld.h"

#include <stdlib.h>

#include <algorithm>
#include <cmath>

#include "game/racers/RagdollController.h"
#include "platform/core/SceneLoader.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/Prefs.h"

namespace Tarvex::Testing {

void TrackWorld::SetUp() {
    ASSERT_TRUE(Engine::Prefs::Open(_dataDir));
    RunnerWorld::SetUp();
}

void TrackWorld::TearDown() {
    RunnerWorld::TearDown();
    Engine::Prefs::Close();
}

Engine::GameObject* TrackWorld::MakeBox(const std::string& name, Engine::Vector3 position, Engine::Vector3 size,
                                        bool trigger) {
    Engine::GameObject* box = Engine::GameObject::Create(name);
    box->GetTransform().SetPosition(position);
    box->AddComponent<Engine::BoxCollider>(Engine::BoxCollider::Settings{.size = size, .isTrigger = trigger});
    return box;
}

std::vector<Engine::GameObject*> TrackWorld::RootsNamed(const std::string& name) {
    std::vector<Engine::GameObject*> out = Engine::SceneLoader::Active().RootObjects();
    // Only the local list shrinks; the scene keeps its objects.
    std::erase_if(out, [&](const Engine::GameObject* g) { return g->Name() != name; });
    return out;
}

int TrackWorld::MoveState(Engine::GameObject& runner) { return Animator(runner).GetInteger("MoveState"); }

bool TrackWorld::IsRagdoll(Engine::GameObject& runner) { return runner.GetComponent<RagdollController>()->IsActive(); }

float TrackWorld::Rise(Engine::GameObject& runner) { return runner.GetComponent<Engine::Rigidbody>()->Velocity().y; }

float TrackWorld::AngleBetween(Engine::Quaternion a, Engine::Quaternion b) {
    // A quaternion and its negative are the same rotation, hence the absolute value. Rounding can
    // push the dot above 1, where acos gives NaN, hence the cap. For a quarter turn the dot is
    // 0.7071, acos gives 45 degrees, doubled to 90.
    const float d = std::min(1.f, std::abs(glm::dot(glm::normalize(a), glm::normalize(b))));
    return glm::degrees(2.f * std::acos(d));
}

}  // namespace Tarvex::Testing
