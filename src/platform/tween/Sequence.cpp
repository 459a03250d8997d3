/*
 * Lays tweens and callbacks out on one sorted timeline and moves a play head along it. Adding an
 * item stretches the duration and stores the item by start time. Playing goes from Apply, which
 * picks the direction of the loop and whether to rewind, to MoveTo, which drives children with
 * Goto and raises the callbacks passed. Children are held by handle and looked up at each visit,
 * so one that has ended is skipped.
 */
#include "platform/tween/Sequence.h"

#include <algorithm>

#include "platform/core/EngineLog.h"
#include "platform/tween/TweenManager.h"

namespace Engine {

// upper_bound puts the new item behind those of equal time; the forward walk in MoveTo relies on
// the sorting to stop at the first item past the play head.
void Sequence::Place(Item item) {
    auto at = std::upper_bound(_items.begin(), _items.end(), item.time,
                               [](float time, const Item& other) { return time < other.time; });
    _lastStart = item.time;
    _items.insert(at, std::move(item));
}

void Sequence::Insert(float time, Tween& child) {
    time = std::max(0.f, time);
    if (child.LoopsForever()) {
        EngineLog::Warning("Tween sequence: a tween that loops forever plays once inside a sequence");
        child.loops = 1;
    }
    TweenManager::Instance().Adopt(child, *this);
    // A child at 2 s with a delay of 0.5 s and two loops of 1 s stretches the timeline to 4.5 s.
    Lengthen(time + static_cast<float>(child.Span()));
    Place(Item{time, child.handle, {}});
}

void Sequence::InsertCallback(float time, std::function<void()> callback) {
    time = std::max(0.f, time);
    Lengthen(time);
    Place(Item{time, {}, std::move(callback)});
}

void Sequence::AppendInterval(float seconds) { SetDuration(Duration() + std::max(0.f, seconds)); }

void Sequence::PrependInterval(float seconds) {
    seconds = std::max(0.f, seconds);
    for (Item& item : _items) item.time += seconds;
    SetDuration(Duration() + seconds);
    // Shifting the last start as well keeps Join beside the item added last.
    _lastStart += seconds;
}

void Sequence::ReleaseChildren() {
    auto& manager = TweenManager::Instance();
    for (Item& item : _items)
        if (Tween* child = manager.Find(item.child)) manager.KillSilently(*child);
}

void Sequence::Startup() {
    // Children's options may have changed since they were added; the timeline covers them all.
    auto& manager = TweenManager::Instance();
    for (Item& item : _items)
        if (Tween* child = manager.Find(item.child)) Lengthen(item.time + static_cast<float>(child->Span()));
}

void Sequence::Apply(std::int64_t loop, float loopTime, bool fire) {
    const bool backwards = loopType == LoopType::Yoyo && loop % 2 != 0;
    if (loop != _loop) {
        // A yoyo turns round where it stands; a restarted loop, or any jump, starts from the rewound state.
        if (loopType != LoopType::Yoyo || loop != _loop + 1) RewindChildren();
        _loop = loop;
    }
    MoveTo(backwards ? Duration() - loopTime : loopTime, fire);
}

void Sequence::MoveTo(float local, bool fire) {
    auto& manager = TweenManager::Instance();
    const float from = _local;
    if (local >= from) {
        for (std::size_t i = 0; i < _items.size() && _items[i].time <= local; ++i) {
            const Item& item = _items[i];
            if (item.callback) {
                if (!fire || item.time <= from) continue;
                _local = item.time;  // a callback that completes this sequence goes on from here
                if (!Raise(item.callback)) return;
            } else if (Tween* child = manager.Find(item.child)) {
                child->Goto(local - item.time, fire);
                if (killed) return;
            }
        }
    } else {
        for (std::size_t i = _items.size(); i-- > 0;) {
            const Item& item = _items[i];
            if (item.callback) {
                // Includes the destination but not the origin: going from 3 back to 1 runs
                // callbacks at 2 and 1 but not at 3, so one at a yoyo's turning point does not run
                // twice.
                if (!fire || item.time < local || item.time >= from) continue;
                _local = item.time;
                if (!Raise(item.callback)) return;
            } else if (Tween* child = manager.Find(item.child)) {
                if (local >= item.time) child->Goto(local - item.time, false);
                else child->Rewind();
                if (killed) return;
            }
        }
    }
    _local = local;
}

void Sequence::RewindChildren() {
    auto& manager = TweenManager::Instance();
    for (std::size_t i = _items.size(); i-- > 0;)
        if (Tween* child = manager.Find(_items[i].child)) child->Rewind();
    // Item times are at least 0, so a start of -1 lets a callback at time 0 run again in the new
    // loop.
    _local = kBeforeStart;
}

}  // namespace Engine
