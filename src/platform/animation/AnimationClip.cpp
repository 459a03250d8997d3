/*
 * Samples keyframed tracks at a given time and maps play time into a clip's length.
 */
#include "platform/animation/AnimationClip.h"

#include <algorithm>

namespace Engine {

Vector3 LimbTrack::Sample(float time) const {
    if (keys.empty()) return Vector3{0};
    if (time <= keys.front().time) return keys.front().value;
    if (!(time < keys.back().time)) return keys.back().value;  // a time that is not a number too
    // Finds the first key later than `time`; the two returns above ensure that it exists and has a
    // key before it.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    float f = (time - a.time) / (b.time - a.time);  // b.time > a.time: time lies strictly between
    // A quarter of the way, 0.25, becomes 0.0625 * 2.5 = 0.15625.
    if (interpolation == Interpolation::Smooth) f = f * f * (3 - 2 * f);
    return a.value + (b.value - a.value) * f;
}

float AnimationClip::Length() const {
    float length = 0;
    for (const LimbTrack& t : tracks)
        if (!t.keys.empty()) length = std::max(length, t.keys.back().time);
    return length;
}

float AnimationClip::LocalTime(bool loop, float stateTime, float length) {
    if (length <= 0) return 0;
    // For a length of 2, a state time of 5 gives 1 when looping and 2 when not.
    return loop ? Math::Repeat(stateTime, length) : std::clamp(stateTime, 0.f, length);
}

}  // namespace Engine
