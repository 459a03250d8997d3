#pragma once
// A clip prepared for sampling every frame, giving exactly what LimbTrack::Sample and Math::Euler
// give. Tracks with the same key times share one key search per sample. A value that stays put
// while the clip time moves (a held first or last key, or a stretch between two equal keys, which
// covers constant tracks) is worked out once, with its rotation, so that the animator neither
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
    struct TrackValue {
        Vector3 value;
        bool held;        // the same value at every time near this one
        Quaternion turn;  // rotation tracks, when held: Math::Euler(value)
    };

    ClipSampler() = default;
    /// `clip` with its keys in time order.
    explicit ClipSampler(const AnimationClip& clip);

    /// Fills `cursors` (reused from call to call) for clip-local `time`.
    void Seek(float time, std::vector<Cursor>& cursors) const;
    /// Track `track`'s value where Seek put `cursors`.
    TrackValue ValueOf(std::size_t track, const std::vector<Cursor>& cursors) const {
        const Track& t = _tracks[track];
        const Cursor& c = cursors[t.timeline];
        if (!c.inside) {
            const Key& k = _keys[t.firstKey + c.index];
            return {k.value, true, k.turn};
        }
        const Stretch& s = _stretches[t.firstStretch + c.index];
        if (s.flat) return {s.flatValue, true, s.flatTurn};
        return {_keys[t.firstKey + c.index].value + s.delta * (t.smooth ? c.smooth : c.linear), false, {}};
    }

private:
    struct Track {
        std::uint32_t timeline;
        std::uint32_t firstKey;
        std::uint32_t firstStretch;
        bool smooth;
    };
    struct Key {
        Vector3 value;
        Quaternion turn;
    };
    /// From one key to the next.
    struct Stretch {
        Vector3 delta;  // the next key's value minus this one's
        bool flat;      // both keys hold the same finite value, so every time between gives flatValue
        Vector3 flatValue;
        Quaternion flatTurn;
    };

    std::vector<std::vector<float>> _timelines;  // distinct key times, each in time order
    std::vector<Track> _tracks;
    std::vector<Key> _keys;
    std::vector<Stretch> _stretches;
};

}  // namespace Engine
