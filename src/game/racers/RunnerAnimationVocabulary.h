#pragma once
// The names the racers' code and the runner's state machine share: the "MoveState" parameter
// and its values, the four triggers and the states.
//
// "MoveState" picks the locomotion state: 1 runs, 2 hangs on a rope, anything else stands. Each
// punch and the smash play once from any state and then return to the state "MoveState" picks;
// the win dance loops until something switches the machine (a reset plays "Idle").

namespace Tarvex::RunnerAnimationVocabulary {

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

}  // namespace Tarvex::RunnerAnimationVocabulary
