#include "platform/animation/ClipSampler.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>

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

bool SameTimes(std::span<const float> a, const std::vector<Keyframe>& keys) {
    return std::equal(a.begin(), a.end(), keys.begin(), keys.end(),
                      [](float t, const Keyframe& k) { return SameBits(t, k.time); });
}
}  // namespace

ClipSampler::ClipSampler(const AnimationClip& clip) {
    std::vector<std::vector<Keyframe>> keysOf;  // per track
    std::vector<std::uint32_t> tracksOn;        // per timeline
    for (const LimbTrack& track : clip.tracks) {
        // A track without keys reads as zero everywhere, as a single zero key does.
        std::vector<Keyframe> keys = track.keys.empty() ? std::vector<Keyframe>{{}} : track.keys;
        const bool rotation = track.channel == LimbChannel::Rotation;
        auto timeline = std::find_if(_timelines.begin(), _timelines.end(), [&](const Timeline& t) {
            return SameTimes(std::span<const float>(_times).subspan(t.first, t.count), keys);
        });
        if (timeline == _timelines.end()) {
            timeline = _timelines.insert(
                timeline, {static_cast<std::uint32_t>(_times.size()), static_cast<std::uint32_t>(keys.size())});
            for (const Keyframe& k : keys) _times.push_back(k.time);
            tracksOn.push_back(0);
        }
        const auto t = static_cast<std::uint32_t>(timeline - _timelines.begin());
        _tracks.push_back({.timeline = t,
                           .firstKey = static_cast<std::uint32_t>(_keys.size()),
                           .firstStretch = tracksOn[t]++,  // the track's place on its timeline, for now
                           .stride = 0,
                           .smooth = track.interpolation == Interpolation::Smooth,
                           .rotation = rotation});
        for (const Keyframe& k : keys)
            _keys.push_back({k.value, rotation ? Math::Euler(k.value) : Quaternion{1, 0, 0, 0}});
        // A single key gives its value at every time, so Sample need not work it out again.
        const Held& first = _keys[_tracks.back().firstKey];
        _sample.push_back({first.turn, first.value, true, rotation});
        keysOf.push_back(std::move(keys));
    }

    // Each timeline's stretches go by the way between its keys, the tracks side by side: a sample
    // reads the stretches of one way between keys, one after another.
    std::vector<std::uint32_t> firstOn(_timelines.size());
    std::uint32_t stretches = 0;
    for (std::size_t t = 0; t < _timelines.size(); ++t) {
        firstOn[t] = stretches;
        stretches += (_timelines[t].count - 1) * tracksOn[t];
    }
    _stretches.resize(stretches);
    for (std::size_t i = 0; i < _tracks.size(); ++i) {
        Track& t = _tracks[i];
        t.stride = tracksOn[t.timeline];
        t.firstStretch += firstOn[t.timeline];
        const std::vector<Keyframe>& keys = keysOf[i];
        for (std::size_t k = 0; k + 1 < keys.size(); ++k) {
            const Vector3 a = keys[k].value;
            const Vector3 delta = keys[k + 1].value - a;
            std::uint32_t flat = kNotFlat;
            if (Flat(a, keys[k + 1].value)) {
                const Vector3 between = a + delta * 0.5f;  // the interpolation, at any way between
                flat = static_cast<std::uint32_t>(_flat.size());
                _flat.push_back({between, t.rotation ? Math::Euler(between) : Quaternion{1, 0, 0, 0}});
            }
            _stretches[t.firstStretch + k * t.stride] = {
                a, delta, t.rotation && flat == kNotFlat ? MovingAxis(a, keys[k + 1].value) : -1, flat};
        }
        if (keys.size() > 1) _moving.push_back({static_cast<std::uint32_t>(i), t});
    }
}

void ClipSampler::Seek(float time, std::vector<Cursor>& cursors) const {
    cursors.resize(_timelines.size());
    for (std::size_t i = 0; i < _timelines.size(); ++i) {
        const std::span<const float> times =
            std::span<const float>(_times).subspan(_timelines[i].first, _timelines[i].count);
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
    for (const MovingTrack& m : _moving) {
        Moving moving;
        TrackValue& v = _sample[m.index];
        const bool rotation = m.track.rotation;
        if (const Held* held = ValueOf(m.track, _sampleCursors, moving)) v = {held->turn, held->value, true, rotation};
        else v = {rotation ? moving.Turn() : Quaternion{1, 0, 0, 0}, moving.value, false, rotation};
    }
    _sampled = true;
    _sampleTime = time;
    return _sample;
}

}  // namespace Engine
