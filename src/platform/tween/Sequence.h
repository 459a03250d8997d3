#pragma once
// A timeline of tweens and callbacks that is itself a tween: it has a delay, loops (restart and
// yoyo; incremental loops restart) and callbacks like any tween; its timeline runs linearly (the
// ease option does not apply). The tweens in it are driven only by it and end with it.
//
// Items are kept sorted by start time, insertion order among equal times. Moving forward, items are
// visited in that order, so a tween appended after another on the same value starts from where the
// first one ended (a child captures its start value when the play head reaches it). Moving backward
// (odd yoyo loops, the rewind before a restarted loop) they are visited in reverse order, so every
// value comes back to its earliest state. A callback runs whenever the play head passes its time
// while the sequence itself plays forward, in either direction of the timeline (a yoyo sequence
// passes its callbacks on the way back too); one at time 0 also runs when a loop starts.
// Children's own callbacks run only while they play forward.
//
// Items can be added only before the sequence's first update; a child's delay and loops count
// from its start time in the sequence (a child looping forever plays once).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"

namespace Engine {

class Sequence final : public Tween {
public:
    /// The timeline's length so far: where Append puts the next item.
    float End() const { return Duration(); }
    /// Start time of the last tween or callback added: where Join puts the next one.
    float LastStart() const { return _lastStart; }

    void Insert(float time, Tween& child);
    void InsertCallback(float time, std::function<void()> callback);
    void AppendInterval(float seconds);
    void PrependInterval(float seconds);

    void ReleaseChildren() override;

private:
    struct Item {
        float time;
        TweenHandle child;               // empty for a callback
        std::function<void()> callback;  // empty for a tween
    };
    static constexpr float kBeforeStart = -1;

    void Startup() override;
    void Apply(std::int64_t loop, float loopTime, bool fire) override;
    /// Moves the play head to `local` seconds into the timeline, driving children and callbacks on the way.
    void MoveTo(float local, bool fire);
    void RewindChildren();
    void Place(Item item);
    /// Makes the timeline reach at least `end`.
    void Lengthen(float end) { SetDuration(std::max(Duration(), end)); }

    std::vector<Item> _items;
    float _lastStart = 0;
    float _local = kBeforeStart;  // play head within the current loop
    std::int64_t _loop = -1;
};

}  // namespace Engine
