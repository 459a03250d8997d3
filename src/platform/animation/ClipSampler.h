#pragma once
// A clip prepared for sampling every frame, giving exactly what LimbTrack::Sample and Math::Euler
// give. Tracks with the same key times share one key search per sample, and what they read between
// the same two keys lies side by side; a track of one key is not sampled again. A value that stays
// put while the clip time moves (a held first or last key, or a stretch between two equal keys,
// which covers constant tracks) is worked out once, with its rotation, so that the animator neither
// interpolates nor turns it again and can tell the limb already holds it.
#include <cstdint>
#include <vector>

#include "platform/animation/AnimationClip.h"

namespace Engine {

class ClipSampler {
public:
    /// Where the clip stands on one set of key times.
    struct Cursor {
        std::uint32_t index = 0;  // the held key, or the first key of the stretch the time lies in
        bool inside = false;      // strictly between two keys
        float linear = 0;         // inside only: the way from that key to the next, 0..1
        float smooth = 0;         // the same, eased
    };
    /// A value that stays put while the clip time moves near this one.
    struct Held {
        Vector3 value;
        Quaternion turn;  // rotation tracks: Math::Euler(value)
    };
    /// A value on its way between two keys.
    struct Moving {
        Vector3 value{0};
        int axis = -1;  // rotation tracks: the one angle that moves while the others hold +0, or -1

        /// Math::Euler(value).
        Quaternion Turn() const { return axis < 0 ? Math::Euler(value) : Math::EulerAbout(axis, value[axis]); }
    };

    /// One track's value at a time Sample was asked for.
    struct TrackValue {
        Quaternion turn{1, 0, 0, 0};  // rotation tracks: Math::Euler(value)
        Vector3 value{0};
        bool held = false;      // the value stays put while the clip time moves near this one
        bool rotation = false;  // IsRotation, beside the value so posing reads one array
    };

    ClipSampler() = default;
    /// `clip` with its keys in time order.
    explicit ClipSampler(const AnimationClip& clip);

    /// Fills `cursors` (reused from call to call) for clip-local `time`.
    void Seek(float time, std::vector<Cursor>& cursors) const;
    /// Every track's value at clip-local `time`. Animators sharing a clip mostly ask for the same
    /// time one after another (they started together and step alike), so the last answer is kept
    /// and given again while the time is the same, bit for bit. Not for several threads at once.
    const std::vector<TrackValue>& Sample(float time) const;
    bool IsRotation(std::size_t track) const { return _tracks[track].rotation; }
    /// Track `track`'s value where Seek put `cursors`, when it is held; null when it is on its way
    /// between two keys, and then `moving` receives it.
    const Held* ValueOf(std::size_t track, const std::vector<Cursor>& cursors, Moving& moving) const {
        return ValueOf(_tracks[track], cursors, moving);
    }

private:
    struct Track {
        std::uint32_t timeline;
        std::uint32_t firstKey;
        std::uint32_t firstStretch;
        std::uint32_t stride;  // from one of its stretches to the next
        bool smooth;
        bool rotation;
    };
    /// A track with more than one key, which is all Sample has to work out again.
    struct MovingTrack {
        std::uint32_t index;
        Track track;
    };
    /// From one key to the next: all that a time between reads, in one place.
    struct Stretch {
        Vector3 from;   // this key's value
        Vector3 delta;  // the next key's value minus this one's
        int axis;       // Moving::axis of every time between
        /// Into _flat when both keys hold the same finite value, so every time between gives
        /// that Held; else kNotFlat.
        std::uint32_t flat;
    };
    static constexpr std::uint32_t kNotFlat = ~std::uint32_t{0};
    struct Timeline {
        std::uint32_t first;  // into _times
        std::uint32_t count;
    };

    const Held* ValueOf(const Track& t, const std::vector<Cursor>& cursors, Moving& moving) const {
        const Cursor& c = cursors[t.timeline];
        if (!c.inside) return &_keys[t.firstKey + c.index];
        const Stretch& s = _stretches[t.firstStretch + c.index * t.stride];
        if (s.flat != kNotFlat) return &_flat[s.flat];
        moving = {s.from + s.delta * (t.smooth ? c.smooth : c.linear), s.axis};
        return nullptr;
    }

    // The last Sample first: a sample asked for again reads only these.
    mutable bool _sampled = false;
    mutable float _sampleTime = 0;
    mutable std::vector<TrackValue> _sample;  // held at one value for tracks of one key
    mutable std::vector<Cursor> _sampleCursors;
    std::vector<MovingTrack> _moving;
    std::vector<Timeline> _timelines;  // distinct key times
    std::vector<float> _times;         // every timeline's, each in time order
    std::vector<Track> _tracks;
    std::vector<Held> _keys;
    std::vector<Stretch> _stretches;
    std::vector<Held> _flat;
};

}  // namespace Engine
