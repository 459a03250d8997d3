#pragma once
// Headless world for runner tests: a ground box on the "Ground" layer, the race controller, a
// camera behind the start, and runners built like the runner template in miniature (capsule,
// rotation-frozen body, animator with the runner vocabulary, one ragdoll limb, two fist zones and
// the five effects). Analytics events go to a fresh temporary directory. The animator's one-shot
// states are named after their triggers, so a fired trigger shows as the current state one frame
// later.
#include <filesystem>
#include <memory>
#include <string>

#include "game/race/GameManager.h"
#include "game/racers/PersonController.h"
#include "platform/animation/AnimatorController.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "support/TempDirectory.h"
#include "support/TestWorld.h"

namespace Tarvex::Testing {

class RunnerWorld : public Engine::Testing::TestWorld {
protected:
    static constexpr float kDt = 0.02f;  // one physics step per frame

    void SetUp() override;
    void TearDown() override;

    /// Speeds that keep a runner within a small ground box for a few seconds.
    static PersonController::Settings DefaultSettings();
    /// A runner standing on the ground at `position`; the player's runner also gets a
    /// PlayerController and becomes the game manager's player.
    Engine::GameObject* MakeRunner(const std::string& name, Engine::Vector3 position,
                                   PersonController::Settings settings = DefaultSettings(), bool player = false);
    Engine::GameObject* MakePlayer(Engine::Vector3 position, PersonController::Settings settings = DefaultSettings());
    /// A bot: a runner with a navigation agent (speed 8) and an AIPersonController keeping the
    /// agent speed within 5..12, with an "AngryEmoji" child at scale 0.
    Engine::GameObject* MakeBot(Engine::Vector3 position, PersonController::Settings settings = DefaultSettings());
    /// The same bot in the template store, at the origin.
    Engine::GameObject* MakeBotTemplate(const std::string& name = "Bot");
    /// A static box tagged "Rock".
    Engine::GameObject* MakeRock(Engine::Vector3 position);

    /// Runs one frame so the game manager has entered its first state, then sets `state`.
    void SetState(GameState state);

    static PersonController& Person(Engine::GameObject& runner) { return *runner.GetComponent<PersonController>(); }
    static Engine::Animator& Animator(Engine::GameObject& runner) { return *runner.GetComponent<Engine::Animator>(); }
    static Engine::ParticleSystem& Effect(Engine::GameObject& runner, const char* name);
    static Engine::GameObject& Child(Engine::GameObject& runner, const char* name);

    GameManager* manager = nullptr;
    Engine::Camera* camera = nullptr;

private:
    Engine::GameObject* Build(Engine::GameObject* root, Engine::Vector3 position, PersonController::Settings settings);
    static void AddBotParts(Engine::GameObject& runner);

    std::unique_ptr<Engine::AnimatorController> _controller;
    Engine::Testing::TempDirectory _analyticsDir{"tarvex-runner"};
    std::filesystem::path _analyticsBefore;
};

}  // namespace Tarvex::Testing
