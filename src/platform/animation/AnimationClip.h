#pragma once
// A procedural clip: per limb, keyframed local rotation (Euler degrees) or local position (metres)
// over time. Limbs are named; the animator finds them under its own object. Rotations are
// interpolated as Euler angles, so a key pair may swing a limb through more than 180 degrees.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace Engine {

enum class LimbChannel { Rotation, Position };
enum class Interpolation { Linear, Smooth };  // Smooth eases in and out of every key

struct Keyframe {
    float time = 0;  // seconds from the start of the clip
    Vector3 value{0};
};

struct LimbTrack {
    std::string limb{};
    LimbChannel channel = LimbChannel::Rotation;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys{};  // in time order (the controller sorts them)

    /// The value at `time`: the first key's value before it, the last key's after it (and for a
    /// time that is not a number).
    Vector3 Sample(float time) const;
};

struct AnimationClip {
    std::string name{};
    bool loop = false;
    std::vector<LimbTrack> tracks{};

    /// Seconds: the time of the latest key of any track (0 for a clip without keys).
    float Length() const;
    /// Clip-local time for `stateTime` seconds of play: wrapped when looping, else held at the end.
    float LocalTime(float stateTime) const { return LocalTime(stateTime, Length()); }
    /// The same, given the clip's Length() worked out before.
    float LocalTime(float stateTime, float length) const { return LocalTime(loop, stateTime, length); }
    /// The same, for a clip that loops or not and has that length.
    static float LocalTime(bool loop, float stateTime, float length);
};

}  // namespace Engine
