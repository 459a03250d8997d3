#include "platform/animation/ClipSampler.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Engine {
namespace {
bool SameBits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Between two equal keys the interpolation adds +0 to the key's value (which turns -0 into +0),
// whatever the way between them; a value that is not finite gives NaN on the way instead.
bool Flat(Vector3 a, Vector3 b) {
    for (int i = 0; i < 3; ++i)
        if (!SameBits(a[i], b[i]) || !std::isfinite(a[i])) return false;
    return true;
}

/// The one angle that moves between rotation keys `a` and `b` while both keys hold zeros for the
/// others, or -1. Between two zeros of any signs the way gives +0: the difference of the zeros
/// times a way that is not negative, added to the first zero.
int MovingAxis(Vector3 a, Vector3 b) {
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        if (a[i] == 0.f && b[i] == 0.f) continue;
        if (axis >= 0) return -1;
        axis = i;
    }
    return axis;
}

std::vector<float> TimesOf(const std::vector<Keyframe>& keys) {
    std::vector<float> times;
    for (const Keyframe& k : keys) times.push_back(k.time);
    return times;
}

bool SameTimes(const std::vector<float>& a, const std::vector<float>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameBits);
}
}  // namespace

ClipSampler::ClipSampler(const AnimationClip& clip) {
    for (const LimbTrack& track : clip.tracks) {
        // A track without keys reads as zero everywhere, as a single zero key does.
        const std::vector<Keyframe> keys = track.keys.empty() ? std::vector<Keyframe>{{}} : track.keys;
        const bool rotation = track.channel == LimbChannel::Rotation;
        const std::vector<float> times = TimesOf(keys);
        auto timeline = std::find_if(_timelines.begin(), _timelines.end(),
                                     [&](const std::vector<float>& t) { return SameTimes(t, times); });
        if (timeline == _timelines.end()) timeline = _timelines.insert(timeline, times);

        _tracks.push_back({.timeline = static_cast<std::uint32_t>(timeline - _timelines.begin()),
                           .firstKey = static_cast<std::uint32_t>(_keys.size()),
                           .firstStretch = static_cast<std::uint32_t>(_stretches.size()),
                           .smooth = track.interpolation == Interpolation::Smooth,
                           .rotation = rotation});
        for (const Keyframe& k : keys)
            _keys.push_back({k.value, rotation ? Math::Euler(k.value) : Quaternion{1, 0, 0, 0}});
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
            const Vector3 a = keys[i].value;
            const Vector3 delta = keys[i + 1].value - a;
            const bool flat = Flat(a, keys[i + 1].value);
            const Vector3 flatValue = flat ? a + delta * 0.5f : a;  // the interpolation, at any way between
            _stretches.push_back({delta,
                                  flat,
                                  {flatValue, flat && rotation ? Math::Euler(flatValue) : Quaternion{1, 0, 0, 0}},
                                  rotation && !flat ? MovingAxis(a, keys[i + 1].value) : -1});
        }
    }
}

void ClipSampler::Seek(float time, std::vector<Cursor>& cursors) const {
    cursors.resize(_timelines.size());
    for (std::size_t i = 0; i < _timelines.size(); ++i) {
        const std::vector<float>& times = _timelines[i];
        const auto last = static_cast<std::uint32_t>(times.size() - 1);
        Cursor& c = cursors[i];
        c = {};
        if (time <= times.front()) continue;
        const auto next = std::upper_bound(times.begin(), times.end(), time);
        if (next == times.end()) {  // at or past the last key, or not a number
            c.index = last;
            continue;
        }
        const auto a = static_cast<std::size_t>(next - times.begin()) - 1;
        const float f = (time - times[a]) / (times[a + 1] - times[a]);  // times[a + 1] > times[a]: time lies between
        c = {static_cast<std::uint32_t>(a), true, f, f * f * (3 - 2 * f)};
    }
}

const std::vector<ClipSampler::TrackValue>& ClipSampler::Sample(float time) const {
    if (_sampled && SameBits(time, _sampleTime)) return _sample;
    Seek(time, _sampleCursors);
    _sample.resize(_tracks.size());
    for (std::size_t i = 0; i < _tracks.size(); ++i) {
        Moving moving;
        TrackValue& v = _sample[i];
        const bool rotation = _tracks[i].rotation;
        if (const Held* held = ValueOf(i, _sampleCursors, moving)) v = {held->turn, held->value, true, rotation};
        else v = {rotation ? moving.Turn() : Quaternion{1, 0, 0, 0}, moving.value, false, rotation};
    }
    _sampled = true;
    _sampleTime = time;
    return _sample;
}

}  // namespace Engine
