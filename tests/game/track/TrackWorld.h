#pragma once
// Headless world for track-element tests: the runner world (ground, game manager, main camera at
// z = -10, runners and bots built like the templates) plus plain boxes and a few probes. Saved
// values and analytics events go to a fresh temporary directory.
#include <string>
#include <vector>

#include "game/racers/RunnerWorld.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/physics/BoxCollider.h"
#include "support/TempDirectory.h"

namespace Tarvex::Testing {

class TrackWorld : public RunnerWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A box collider on a new object; static unless the test adds a body.
    static Engine::GameObject* MakeBox(const std::string& name, Engine::Vector3 position, Engine::Vector3 size,
                                       bool trigger = false);
    /// Top-level objects of the active scene with this name.
    static std::vector<Engine::GameObject*> RootsNamed(const std::string& name);
    static int MoveState(Engine::GameObject& runner);
    static bool IsRagdoll(Engine::GameObject& runner);
    /// Vertical velocity of the runner's body.
    static float Rise(Engine::GameObject& runner);
    /// Angle in degrees between two rotations.
    static float AngleBetween(Engine::Quaternion a, Engine::Quaternion b);

private:
    Engine::Testing::TempDirectory _dataDir{"tarvex-track"};
};

}  // namespace Tarvex::Testing
