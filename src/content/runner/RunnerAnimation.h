#pragma once
// The runner's state machine over the vocabulary the racers' code speaks
// (game/racers/RunnerAnimationVocabulary.h), and procedural clips of the runner's limbs.
//
// Every clip poses every limb (rotation and rest position), so whatever the ragdoll left behind is
// put right on the first animated frame after it is switched off.
#include "platform/animation/AnimatorController.h"

namespace Tarvex::Content::RunnerAnimation {

Engine::AnimatorController::Definition Definition();

}  // namespace Tarvex::Content::RunnerAnimation
