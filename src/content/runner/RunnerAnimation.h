#pragma once
// The runner's state machine: the vocabulary the racers' code speaks ("MoveState", the four
// triggers, the state "Idle") and procedural clips of the runner's limbs.
//
// "MoveState" picks the locomotion state: 1 runs, 2 hangs on a rope, anything else stands. Each
// punch and the smash play once from any state and then return to the state "MoveState" picks;
// the win dance loops until something switches the machine (a reset plays "Idle").
//
// Every clip poses every limb (rotation and rest position), so whatever the ragdoll left behind is
// put right on the first animated frame after it is switched off.
#include "platform/animation/AnimatorController.h"

namespace Tarvex::Content::RunnerAnimation {

inline constexpr const char* kMoveState = "MoveState";
inline constexpr int kStanding = 0;
inline constexpr int kRunning = 1;
inline constexpr int kOnRope = 2;

inline constexpr const char* kLeftPunch = "LeftPunch";
inline constexpr const char* kRightPunch = "RightPunch";
inline constexpr const char* kSmash = "Smash";
inline constexpr const char* kWinDance = "WinDance";

// States; each one-shot state has its trigger's name.
inline constexpr const char* kIdle = "Idle";
inline constexpr const char* kRun = "Run";
inline constexpr const char* kRope = "Rope";

Engine::AnimatorController::Definition Definition();

}  // namespace Tarvex::Content::RunnerAnimation
