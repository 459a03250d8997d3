/*
 * Evaluates the controller's state machine and writes the resulting pose to the limbs. OnFrame
 * binds the limbs on first use, advances the clocks, fires a ready transition and ends in
 * ApplyPose, so a new state already shows in the frame that enters it. The parameter setters only
 * store values and clear _calm, the flag that lets OnFrame skip the transition search.
 * SetController, Play and Fire all change state through Enter. The limb vectors share the index
 * order of the controller's limb list, and _values that of its parameter list.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>

#include <fmt/format.h>

#include "platform/core/EngineLog.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Engine {
namespace {
// CurrentStateName returns a reference, so its empty answer must outlive the call.
const std::string kNoState;

// Tests a child, then everything below it, before the next sibling; the first match wins when
// names repeat. The root itself is not tested.
Transform* FindDescendant(const Transform& root, std::string_view name) {
    for (Transform* child : root.Children()) {
        if (child->GetGameObject().Name() == name) return child;
        if (Transform* found = FindDescendant(*child, name)) return found;
    }
    return nullptr;
}

// Compares bytes, so unlike == it tells 0 from -0 and finds a NaN equal to an identical one.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool Compare(AnimatorConditionMode mode, int value, int threshold) {
    switch (mode) {
        case AnimatorConditionMode::Trigger: return value != 0;
        case AnimatorConditionMode::Equals: return value == threshold;
        case AnimatorConditionMode::NotEqual: return value != threshold;
        case AnimatorConditionMode::Greater: return value > threshold;
        case AnimatorConditionMode::Less: return value < threshold;
    }
    return false;
}
}  // namespace

// Drops everything indexed by the old controller's lists; the limbs are looked up again on the
// next frame. A null controller leaves the state at -1, on which OnFrame does nothing.
void Animator::SetController(AnimatorController* controller) {
    _controller = controller;
    _found = {};
    _values.clear();
    _limbs.clear();
    _held.clear();
    _fadeFrom.clear();
    _bound = false;
    _state = -1;
    if (controller) {
        for (const AnimatorParameter& p : controller->Parameters()) _values.push_back(p.defaultValue);
        _state = controller->DefaultState();
    }
    Enter(_state, 0);
}

void Animator::SetInteger(std::string_view name, int value) {
    if (int p = Parameter(name, AnimatorParameterType::Int); p >= 0) SetValue(p, value);
}

int Animator::GetInteger(std::string_view name) const {
    int p = Parameter(name, AnimatorParameterType::Int);
    return p >= 0 ? _values[static_cast<std::size_t>(p)] : 0;
}

void Animator::SetTrigger(std::string_view name) {
    if (int p = Parameter(name, AnimatorParameterType::Trigger); p >= 0) SetValue(p, 1);
}

void Animator::ResetTrigger(std::string_view name) {
    if (int p = Parameter(name, AnimatorParameterType::Trigger); p >= 0) SetValue(p, 0);
}

void Animator::SetValue(int p, int value) {
    int& v = _values[static_cast<std::size_t>(p)];
    // Setting the value already held must not clear _calm, or a game that sets its parameters
    // every frame would force a search every frame.
    if (v == value) return;
    v = value;
    _calm = false;
}

// Naming the current state restarts it. Parameters are left alone, so a trigger that is set stays
// set.
void Animator::Play(std::string_view stateName) {
    const AnimatorController* c = _controller.Get();
    int s = c ? c->StateIndex(stateName) : -1;
    if (s < 0) ReportOnce(fmt::format("state:{}", stateName), fmt::format("state '{}' does not exist", stateName));
    else Enter(s, 0);
}

const std::string& Animator::CurrentStateName() const {
    const AnimatorController* c = _controller.Get();
    if (!c || _state < 0) return kNoState;
    return c->States()[static_cast<std::size_t>(_state)].description.name;
}

void Animator::OnFrame() {
    const AnimatorController* c = _controller.Get();
    if (!c || _state < 0) return;
    if (!_bound) Bind(*c);
    float dt = Time::DeltaTime();
    // State time runs at the state's speed, the crossfade at plain frame time: with a frame of
    // 0.02 and speed 2 they advance by 0.04 and 0.02.
    _time += dt * c->States()[static_cast<std::size_t>(_state)].speed;
    _fadeElapsed += dt;
    // The game sets the same parameters every frame; the state mostly stays as it is.
    if (!_calm || !(_time < _calmUntil)) {
        // Stays infinite when no transition waits for an exit time; then only a changed parameter
        // or a newly entered state brings the next search.
        float until = std::numeric_limits<float>::infinity();
        if (const AnimatorController::Transition* t = ReadyTransition(*c, until)) Fire(*c, *t);
        else {
            _calm = true;
            _calmUntil = until;
        }
    }
    ApplyPose(*c);
}

int Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    const AnimatorController* c = _controller.Get();
    // Only successful lookups are remembered, and the type must match too, so asking for a trigger
    // by an integer's name still reaches the check below.
    if (c && _found.index >= 0 && _found.type == type && _found.name == name) return _found.index;
    int p = c ? c->ParameterIndex(name) : -1;
    if (p < 0) {
        ReportOnce(fmt::format("parameter:{}", name), fmt::format("parameter '{}' does not exist", name));
        return -1;
    }
    if (c->Parameters()[static_cast<std::size_t>(p)].type != type) {
        ReportOnce(fmt::format("type:{}", name),
                   fmt::format("parameter '{}' is not {}", name,
                               type == AnimatorParameterType::Int ? "an integer" : "a trigger"));
        return -1;
    }
    _found.name.assign(name);
    _found.index = p;
    _found.type = type;
    return p;
}

const AnimatorController::Transition* Animator::ReadyTransition(const AnimatorController& c, float& until) const {
    // Without the test on `to`, a condition that stays true would enter the same state again every
    // frame. A transition skipped here need not lower `until`, because it can only become eligible
    // after Enter, which clears _calm.
    for (const AnimatorController::Transition& t : c.AnyStateTransitions())
        if ((t.to != _state || t.canTransitionToSelf) && Holds(c, t, until)) return &t;
    for (const AnimatorController::Transition& t : c.States()[static_cast<std::size_t>(_state)].transitions)
        if (Holds(c, t, until)) return &t;
    return nullptr;
}

bool Animator::Holds(const AnimatorController& c, const AnimatorController::Transition& t, float& until) const {
    if (t.hasExitTime) {
        // Exit time is a fraction of the clip: 0.75 of a 2 second clip waits for 1.5 seconds.
        // _time is not wrapped for loops, so 1.5 waits for 3 seconds, halfway through the second
        // round.
        const float length = c.States()[static_cast<std::size_t>(_state)].clipLength;
        // A clip without length has played in full at once.
        if (length > 0 && _time < t.exitTime * length) {
            until = std::min(until, t.exitTime * length);
            return false;
        }
    }
    const std::span<const AnimatorController::Condition> conditions = c.ConditionsOf(t);
    // No conditions counts as all holding, so a transition with just an exit time fires on
    // reaching it. A failed condition leaves `until` alone, as only a parameter change can turn
    // it, and that clears _calm.
    return std::all_of(conditions.begin(), conditions.end(), [&](const AnimatorController::Condition& k) {
        return Compare(k.mode, _values[static_cast<std::size_t>(k.parameter)], k.threshold);
    });
}

void Animator::Fire(const AnimatorController& c, const AnimatorController::Transition& t) {
    for (const AnimatorController::Condition& k : c.ConditionsOf(t))
        if (k.mode == AnimatorConditionMode::Trigger) _values[static_cast<std::size_t>(k.parameter)] = 0;
    // The fade starts from what the limbs hold now, not from the old clip, so interrupting a
    // crossfade continues from the in-between pose. A missing limb gets a placeholder to keep the
    // indices aligned.
    if (t.duration > 0) {
        _fadeFrom.clear();
        for (const Ref<Transform>& limb : _limbs) {
            const Transform* l = limb.Get();
            _fadeFrom.push_back(l ? Pose{l->LocalRotation(), l->LocalPosition()}
                                  : Pose{Quaternion{1, 0, 0, 0}, Vector3{0}});
        }
    }
    Enter(t.to, t.duration);
}

// _calm must go, as _calmUntil was measured on the clock of the state being left. A fade duration
// of 0 means no transition is in progress.
void Animator::Enter(int state, float fadeDuration) {
    _state = state;
    _calm = false;
    _time = 0;
    _fadeElapsed = 0;
    _fadeDuration = fadeDuration;
}

void Animator::Bind(const AnimatorController& c) {
    _bound = true;
    _limbs.clear();
    for (const std::string& name : c.Limbs()) {
        Transform* limb = FindDescendant(GetTransform(), name);
        if (!limb) ReportOnce(fmt::format("limb:{}", name), fmt::format("limb '{}' not found", name));
        // Added even when null, so that later limbs keep their controller index.
        _limbs.emplace_back(limb);
    }
    _held.assign(_limbs.size(), {});
    _targets.taken = false;
}

void Animator::ApplyPose(const AnimatorController& c) {
    const AnimatorController::State& state = c.States()[static_cast<std::size_t>(_state)];
    const std::span<const ClipSampler::TrackValue> sample = state.sampler.Sample(state.LocalTime(_time));
    const bool fading = IsInTransition();
    // Fading implies a duration above 0, so the division is sound; 0.05 of 0.2 seconds gives 0.25.
    // In the frame a transition fires the weight is 0 and the starting pose is shown.
    const float w = fading ? _fadeElapsed / _fadeDuration : 1;
    const std::size_t blended = fading ? _fadeFrom.size() : 0;  // limbs below this index blend
    if (!_targets.taken || _targets.detachVersion != Transform::DetachVersion()) {
        _targets.limbs.resize(_limbs.size());
        for (std::size_t i = 0; i < _limbs.size(); ++i) _targets.limbs[i] = _limbs[i].Get();
        _targets.taken = true;
        _targets.detachVersion = Transform::DetachVersion();
    }
    // Held in locals: the writes below are calls the compiler cannot see through.
    const std::span<Transform* const> targets(_targets.limbs);
    std::size_t turned = targets.size();  // the limb whose rotation the last rotation track wrote
    const std::span<const int> trackLimbs(state.trackLimbs);
    for (std::size_t i = 0; i < trackLimbs.size(); ++i) {
        const auto limbIndex = static_cast<std::size_t>(trackLimbs[i]);
        // An index outside the list, a negative one included once it is cast to unsigned, gives
        // null and the track is skipped.
        Transform* limb = limbIndex < targets.size() ? targets[limbIndex] : nullptr;
        if (!limb) continue;
        const ClipSampler::TrackValue& value = sample[i];
        const bool blend = limbIndex < blended;
        if (value.rotation) {
            const Quaternion q = value.turn;
            // Blended and moving rotations bypass _held; Hold notices them later by comparing the
            // limb's present rotation.
            if (blend) limb->SetLocalRotation(glm::slerp(_fadeFrom[limbIndex].rotation, q, w));
            else if (value.held && !Hold(*limb, _held[limbIndex], q)) continue;
            else if (!value.held) limb->SetLocalRotation(q);
            // Not reached when Hold skipped the write: the limb is then not marked as moved, and a
            // position track that follows must write.
            turned = limbIndex;
        } else {
            const Vector3 sampled = value.value;
            const Vector3 p = blend ? glm::mix(_fadeFrom[limbIndex].position, sampled, w) : sampled;
            // Just turned, the limb is marked as moved already: writing the position it holds
            // again would change nothing.
            if (limbIndex != turned || !SameBits(p, limb->LocalPosition())) limb->SetLocalPosition(p);
        }
    }
}

// Writing the same rotation again would store the same value; it would only mark the limb and
// everything below it as moved.
bool Animator::Hold(Transform& limb, HeldRotation& held, Quaternion q) {
    // Both checks are needed: the clip asks for the same rotation, and nothing else has turned the
    // limb since.
    if (held.valid && SameBits(held.written, q) && SameBits(limb.LocalRotation(), held.stored)) return false;
    limb.SetLocalRotation(q);
    // Read back from the limb, since what it stores may differ in bits from `q`.
    held = {true, q, limb.LocalRotation()};
    return true;
}

// The key carries the kind of problem, so a limb and a state of the same name are each reported.
void Animator::ReportOnce(const std::string& key, std::string_view problem) const {
    if (std::find(_reported.begin(), _reported.end(), key) != _reported.end()) return;
    _reported.push_back(key);
    EngineLog::Warning(fmt::format("Animator on '{}': {}", Name(), problem));
}

}  // namespace Engine
