#pragma once
// The runner template: a humanoid of primitive limbs that the animator poses and the ragdoll takes
// over, on a root that carries the runner's capsule, rigid body, state machine and ragdoll switch,
// with two fist zones on the hands and the runner's particle effects. Only the look differs
// between the player's runner and the bots.
#include "platform/core/Color.h"

namespace Engine {
class GameObject;
}

namespace Tarvex::Content {

struct RunnerLook {
    /// Name of the template's root object.
    const char* name;
    /// Colour of the body material that all the runner's limbs share.
    Engine::Color bodyColor;
};

/// The player's runner steers by the finger; a bot follows its navigation agent.
enum class RunnerRole { Player, Bot };

class RunnerTemplate {
public:
    static constexpr const char* kPlayerName = "Runners/Player";
    static constexpr const char* kBotName = "Runners/Bot";
    static constexpr RunnerLook kPlayerLook{"PlayerRunner", {0.2f, 0.55f, 1.f, 1.f}};
    static constexpr RunnerLook kBotLook{"BotRunner", {0.95f, 0.35f, 0.3f, 1.f}};

    // Objects below the root besides the limbs (named in RunnerSkeleton).
    static constexpr const char* kLeftHand = "HandL";
    static constexpr const char* kRightHand = "HandR";
    static constexpr const char* kLeftFist = "LeftFist";
    static constexpr const char* kRightFist = "RightFist";
    static constexpr const char* kMoveParticle = "MoveParticle";
    static constexpr const char* kPunchParticle = "PunchParticle";
    static constexpr const char* kFireParticle = "FireParticle";
    static constexpr const char* kCoolEmojiParticle = "CoolEmojiParticle";
    static constexpr const char* kAngryEmojiParticle = "AngryEmojiParticle";
    static constexpr const char* kAngryEmoji = "AngryEmoji";  // bots only

    /// Builds the template (outside any scene) and returns its root.
    static Engine::GameObject* Build(const RunnerLook& look, RunnerRole role);
    static Engine::GameObject* BuildPlayer() { return Build(kPlayerLook, RunnerRole::Player); }
    static Engine::GameObject* BuildBot() { return Build(kBotLook, RunnerRole::Bot); }
};

}  // namespace Tarvex::Content
