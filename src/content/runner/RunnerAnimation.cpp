/*
 * Builds the runner's animator definition: clips posed from limb angles, and the transitions
 * between them. Sparse poses are mirrored or overlaid, then Clip expands them into tracks for
 * every limb of the skeleton. The move state picks one of three looping clips, while triggers
 * start the punches, the smash and the win dance from any state. A punch or smash plays out and
 * then returns to the loop that fits the move state at that time.
 */
#include "content/runner/RunnerAnimation.h"

#include <string>
#include <vector>

#include "content/runner/RunnerSkeleton.h"
#include "game/racers/RunnerAnimationVocabulary.h"

namespace Tarvex::Content::RunnerAnimation {
namespace {

using Engine::AnimationClip;
using Engine::AnimatorCondition;
using Engine::AnimatorTransition;
using Engine::Vector3;
using RunnerSkeleton::Limb;
using Mode = Engine::AnimatorConditionMode;
using namespace RunnerAnimationVocabulary;

struct LimbAngles {
    Limb limb;
    Vector3 degrees;
};
/// Limb rotations at one moment; limbs left out are at rest, and a later entry for the same limb
/// wins, so a key can be written as a base pose plus changes.
struct PoseKey {
    std::vector<LimbAngles> angles;

    // The scan runs to the end instead of stopping at the first match, which is what lets a later
    // entry override an earlier one. A limb with no entry gives zero angles.
    Vector3 Of(Limb limb) const {
        Vector3 out{0};
        for (const LimbAngles& a : angles)
            if (a.limb == limb) out = a.degrees;
        return out;
    }
    // Changes are appended, so an entry replaces all three angles of its limb, not just the ones
    // that differ. This pose itself is left unchanged.
    PoseKey With(std::vector<LimbAngles> changes) const {
        PoseKey out = *this;
        out.angles.insert(out.angles.end(), changes.begin(), changes.end());
        return out;
    }
};

/// The same pose seen in a mirror across the body's middle plane.
PoseKey Mirrored(const PoseKey& key) {
    PoseKey out;
    // A mirror across the x axis keeps rotation about x and reverses it about y and z. A left
    // upper arm at {0, 0, -160} becomes a right one at {0, 0, 160}.
    for (const LimbAngles& a : key.angles)
        out.angles.push_back({RunnerSkeleton::Mirror(a.limb), {a.degrees.x, -a.degrees.y, -a.degrees.z}});
    return out;
}

/// `key` with every left or right limb's angles copied, mirrored, to the other side.
PoseKey Symmetric(const PoseKey& key) {
    PoseKey out = key;
    // The copies come last and therefore win, so write only one side in `key`; with both sides
    // given, they would trade places. Limbs that are their own mirror image are skipped, as a copy
    // would flip their y and z angles.
    for (const LimbAngles& a : Mirrored(key).angles)
        if (RunnerSkeleton::Mirror(a.limb) != a.limb) out.angles.push_back(a);
    return out;
}

struct Timed {
    float time;
    PoseKey pose;
};

// Every limb gets a rotation key at every time, even when no pose mentions it, so unlisted limbs
// are actively held at rest.
AnimationClip Clip(std::string name, bool loop, const std::vector<Timed>& keys) {
    AnimationClip clip{.name = std::move(name), .loop = loop};
    for (const RunnerSkeleton::LimbSpec& spec : RunnerSkeleton::kLimbs) {
        Engine::LimbTrack rotation{.limb = spec.name, .interpolation = Engine::Interpolation::Smooth};
        for (const Timed& k : keys) rotation.keys.push_back({k.time, k.pose.Of(spec.limb)});
        clip.tracks.push_back(std::move(rotation));
        // A single position key keeps the limb at its pivot for the whole clip.
        clip.tracks.push_back({.limb = spec.name, .channel = Engine::LimbChannel::Position, .keys = {{0, spec.pivot}}});
    }
    return clip;
}

/// A two-phase loop: `half` at the start and end, its mirror image half way.
AnimationClip MirroredLoop(std::string name, float length, const PoseKey& half) {
    // The last key repeats the first, so the loop closes without a jump. With a length of 0.6 the
    // mirrored pose falls at 0.3.
    return Clip(std::move(name), true, {{0, half}, {length / 2, Mirrored(half)}, {length, half}});
}

AnimationClip IdleClip() {
    const PoseKey out = Symmetric({{{Limb::UpperArmL, {0, 0, -6}}, {Limb::LowerArmL, {-10, 0, 0}}}});
    const PoseKey in = Symmetric({{{Limb::Spine, {-3, 0, 0}},
                                   {Limb::Head, {3, 0, 0}},
                                   {Limb::UpperArmL, {0, 0, -9}},
                                   {Limb::LowerArmL, {-12, 0, 0}}}});
    return Clip(kIdle, true, {{0, out}, {1.2f, in}, {2.4f, out}});
}

AnimationClip RunClip() {
    // Left leg forward, right arm forward, shoulders turned against the hips.
    const PoseKey stride{{{Limb::Pelvis, {0, 5, 0}},
                          {Limb::Spine, {12, -8, 0}},
                          {Limb::Head, {-6, 0, 0}},
                          {Limb::UpperLegL, {-40, 0, 0}},
                          {Limb::LowerLegL, {15, 0, 0}},
                          {Limb::UpperLegR, {30, 0, 0}},
                          {Limb::LowerLegR, {70, 0, 0}},
                          {Limb::UpperArmL, {35, 0, 0}},
                          {Limb::LowerArmL, {-50, 0, 0}},
                          {Limb::UpperArmR, {-45, 0, 0}},
                          {Limb::LowerArmR, {-75, 0, 0}}}};
    // One loop is two steps: the left leg leads at 0 and the right leg at 0.3.
    return MirroredLoop(kRun, 0.6f, stride);
}

AnimationClip RopeClip() {
    // Both hands up on the rope, the legs dangling to and fro.
    const PoseKey hang = Symmetric({{{Limb::UpperArmL, {-10, 0, -165}}, {Limb::LowerArmL, {-15, 0, 0}}}})
                             .With({{Limb::UpperLegL, {-20, 0, 0}},
                                    {Limb::LowerLegL, {25, 0, 0}},
                                    {Limb::UpperLegR, {-5, 0, 0}},
                                    {Limb::LowerLegR, {10, 0, 0}}});
    // The arms are symmetric, so mirroring leaves them where they are and only the legs trade
    // angles at 0.8. That is why the legs are added after Symmetric.
    return MirroredLoop(kRope, 1.6f, hang);
}

/// A jab with the left hand from a guard; the right hand is its mirror image.
std::vector<Timed> LeftPunchKeys() {
    const PoseKey guard = Symmetric({{{Limb::UpperArmL, {-35, 0, -10}}, {Limb::LowerArmL, {-100, 0, 0}}}});
    // The right arm is not listed and so stays in the guard, at {-35, 0, 10} for the upper arm.
    const PoseKey hit = guard.With({{Limb::Pelvis, {0, 5, 0}},
                                    {Limb::Spine, {5, 20, 0}},
                                    {Limb::UpperArmL, {-85, 0, 0}},
                                    {Limb::LowerArmL, {-5, 0, 0}}});
    return {{0, guard}, {0.12f, hit}, {0.4f, guard}};
}

AnimationClip PunchClip(const char* name, bool left) {
    std::vector<Timed> keys = LeftPunchKeys();
    // Mirroring the finished keys gives both punches the same timing; the spine's {5, 20, 0} at
    // the hit becomes {5, -20, 0}.
    if (!left)
        for (Timed& k : keys) k.pose = Mirrored(k.pose);
    return Clip(name, false, keys);
}

AnimationClip SmashClip() {
    // Knocked back a step by the rock, arms thrown out, then steady again.
    const PoseKey reel = Symmetric({{{Limb::UpperArmL, {-40, 0, -45}}, {Limb::LowerArmL, {-40, 0, 0}}}})
                             .With({{Limb::Spine, {-25, 0, 0}},
                                    {Limb::Head, {-20, 0, 0}},
                                    {Limb::UpperLegL, {-30, 0, 0}},
                                    {Limb::LowerLegL, {30, 0, 0}},
                                    {Limb::UpperLegR, {10, 0, 0}}});
    const PoseKey steady =
        Symmetric({{{Limb::UpperArmL, {0, 0, -20}}}})
            .With({{Limb::Spine, {-10, 0, 0}}, {Limb::Head, {-5, 0, 0}}, {Limb::UpperLegL, {-10, 0, 0}}});
    // The empty poses put every limb at rest at the start and end of the clip.
    return Clip(kSmash, false, {{0, {}}, {0.15f, reel}, {0.45f, steady}, {0.7f, {}}});
}

AnimationClip WinDanceClip() {
    // One arm high, one waving, swaying from side to side.
    const PoseKey sway{{{Limb::Spine, {0, 0, 8}},
                        {Limb::Head, {0, 10, -12}},
                        {Limb::UpperArmL, {0, 0, -160}},
                        {Limb::LowerArmL, {-30, 0, 0}},
                        {Limb::UpperArmR, {0, 0, 120}},
                        {Limb::LowerArmR, {-60, 0, 0}},
                        {Limb::UpperLegL, {0, 0, -10}}}};
    // The arms swap roles at 0.5: the left one drops from -160 to -120 while the right one rises
    // from 120 to 160.
    return MirroredLoop(kWinDance, 1.f, sway);
}

// The conditions that lead to the loop for `moveState`. Idle is chosen by exclusion, so any value
// other than running or on the rope ends there, and exactly one of the three loops fits at any
// time. Both NotEqual conditions must hold together for this to work.
std::vector<AnimatorCondition> Selects(int moveState) {
    if (moveState == kRunning || moveState == kOnRope) return {{kMoveState, Mode::Equals, moveState}};
    return {{kMoveState, Mode::NotEqual, kRunning}, {kMoveState, Mode::NotEqual, kOnRope}};
}

struct Locomotion {
    const char* state;
    int moveState;
};
constexpr Locomotion kLocomotion[] = {{kIdle, kStanding}, {kRun, kRunning}, {kRope, kOnRope}};
constexpr const char* kOneShots[] = {kLeftPunch, kRightPunch, kSmash};
constexpr float kLocomotionFade = 0.15f;
constexpr float kOneShotFade = 0.05f;

std::vector<AnimatorTransition> Transitions() {
    std::vector<AnimatorTransition> out;
    // Links each loop directly to the other two, six transitions in all. The state names are
    // compared as pointers, which is enough because both come from the same table.
    for (const Locomotion& from : kLocomotion)
        for (const Locomotion& to : kLocomotion)
            if (from.state != to.state)
                out.push_back({.from = from.state,
                               .to = to.state,
                               .conditions = Selects(to.moveState),
                               .duration = kLocomotionFade});
    // A new punch restarts one in progress.
    for (const char* shot : kOneShots) {
        // The condition names the trigger, and the same constant names the state, so a one-shot
        // needs a parameter and a state under one name in Definition.
        out.push_back({.from = Engine::kAnyState,
                       .to = shot,
                       .conditions = {{shot}},
                       .duration = kOneShotFade,
                       .canTransitionToSelf = true});
        // One of these conditions already holds when the shot begins, so without the exit time it
        // would be cut off at once.
        for (const Locomotion& to : kLocomotion)
            out.push_back({.from = shot,
                           .to = to.state,
                           .conditions = Selects(to.moveState),
                           .hasExitTime = true,
                           .exitTime = 1,
                           .duration = kLocomotionFade});
    }
    // No transition leads from the dance back to the loops, so a change of move state does not end
    // it; a one-shot trigger still can.
    out.push_back(
        {.from = Engine::kAnyState, .to = kWinDance, .conditions = {{kWinDance}}, .duration = kLocomotionFade});
    return out;
}

}  // namespace

Engine::AnimatorController::Definition Definition() {
    using Engine::AnimatorParameterType;
    // The default move state selects idle, which is also the default state, so a new animator
    // stays there until a parameter changes.
    return {
        .parameters = {{.name = kMoveState, .defaultValue = kStanding},
                       {.name = kLeftPunch, .type = AnimatorParameterType::Trigger},
                       {.name = kRightPunch, .type = AnimatorParameterType::Trigger},
                       {.name = kSmash, .type = AnimatorParameterType::Trigger},
                       {.name = kWinDance, .type = AnimatorParameterType::Trigger}},
        .states = {{.name = kIdle, .clip = IdleClip()},
                   {.name = kRun, .clip = RunClip()},
                   {.name = kRope, .clip = RopeClip()},
                   {.name = kLeftPunch, .clip = PunchClip(kLeftPunch, true)},
                   {.name = kRightPunch, .clip = PunchClip(kRightPunch, false)},
                   {.name = kSmash, .clip = SmashClip()},
                   {.name = kWinDance, .clip = WinDanceClip()}},
        .transitions = Transitions(),
        .defaultState = kIdle,
    };
}

}  // namespace Tarvex::Content::RunnerAnimation
