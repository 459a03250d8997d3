/*
 * Owns the tween records and steps them in the frame and physics phases. Handles resolve through a
 * slot table whose generations tell a reused slot from the tween that held it before, while a list
 * of lanes parallel to the records lets a pass skip tweens of the other mode, ended ones and
 * children of sequences. Ending a tween only marks it: the record stays until the outermost Scope
 * closes and Sweep removes it, so callbacks may kill or add tweens during a pass.
 */
#include "platform/tween/TweenManager.h"

#include "platform/core/Guarded.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace Engine {

TweenManager& TweenManager::Instance() {
    static TweenManager manager;
    return manager;
}

TweenManager::TweenManager() {
    Runtime::AddPhaseHandler(Phase::FrameTweens, [this] { Update(UpdateMode::Frame); });
    Runtime::AddPhaseHandler(Phase::PhysicsTweens, [this] { Update(UpdateMode::Physics); });
    Runtime::OnReset().Add([this] { Clear(); });
}

// Inner scopes only count down; sweeping while an outer loop still walks the records would move
// them under its index.
TweenManager::Scope::~Scope() {
    if (--_manager._depth == 0 && _manager._dirty) _manager.Sweep();
}

TweenHandle TweenManager::Add(std::unique_ptr<Tween> tween) {
    std::uint32_t slot;
    if (!_freeSlots.empty()) {
        slot = _freeSlots.back();
        _freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(_slots.size());
        _slots.push_back(Slot{});
    }
    _slots[slot].tween = tween.get();
    tween->madeInPass = _pass;
    tween->handle = TweenHandle(slot, _slots[slot].generation);
    tween->index = static_cast<std::uint32_t>(_records.size());
    // Handle and lane are read before the move below, which leaves `tween` empty.
    const TweenHandle handle = tween->handle;
    _lanes.push_back(LaneOf(*tween));
    _records.push_back(std::move(tween));
    return handle;
}

Tween* TweenManager::Find(TweenHandle handle) const {
    if (handle._slot == 0 || handle._slot >= _slots.size()) return nullptr;
    const Slot& slot = _slots[handle._slot];
    return slot.generation == handle._generation ? slot.tween : nullptr;
}

void TweenManager::Update(UpdateMode mode) {
    Scope scope(*this);
    _pass = mode;
    const Lane lane = mode == UpdateMode::Physics ? Lane::Physics : Lane::Frame;
    // Fixed before the walk, so tweens made by callbacks wait for the next pass.
    const std::size_t count = _records.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (_lanes[i] != lane) continue;
        Tween& tween = *_records[i];  // by index: callbacks may add records
        if (tween.paused) {
            // A playing tween finds a lost target itself, first thing when it moves.
            if (tween.TargetLost()) KillSilently(tween);
            continue;
        }
        double step = 0;
        // At a step of 0.02 s, a tween made outside any pass first moves by 0, while one made
        // during a pass of this same mode first moves by 0.02.
        if (!tween.fresh || tween.madeInPass == mode) {
            if (mode == UpdateMode::Physics) step = Time::FixedDeltaTime();
            else step = tween.ignoreTimeScale ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        }
        tween.fresh = false;
        if (!Guarded([&] { tween.Advance(step); })) KillSilently(tween);
    }
    _pass.reset();
}

void TweenManager::Kill(Tween& tween, bool complete) {
    if (tween.killed) return;
    Scope scope(*this);
    if (complete) {
        tween.JumpToEnd();
        if (tween.killed) return;  // a top-level tween ended there, OnKill included
    }
    // Retired before the callback runs: inside onKill the handle already reads as inactive, and
    // another Kill returns at once.
    Retire(tween);
    tween.ReleaseChildren();
    tween.Raise(&Tween::Callbacks::onKill);
}

// Opens no scope, so outside a pass the record waits for the next scope to close.
void TweenManager::KillSilently(Tween& tween) {
    if (tween.killed) return;
    Retire(tween);
    tween.ReleaseChildren();
}

void TweenManager::KillAll(bool complete) {
    Scope scope(*this);
    const std::size_t count = _records.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tween = *_records[i];
        if (!tween.killed && !tween.owner) Kill(tween, complete);
    }
}

void TweenManager::KillTarget(ObjectId target, bool complete) {
    if (target.slot == 0) return;
    Scope scope(*this);
    const std::size_t count = _records.size();
    for (std::size_t i = 0; i < count; ++i) {
        Tween& tween = *_records[i];
        // Children of sequences are included here, unlike in KillAll; their sequence plays on
        // without them.
        if (!tween.killed && tween.target == target) Kill(tween, complete);
    }
}

void TweenManager::Finished(Tween& tween) {
    // A child is not retired at its end, because its sequence may rewind it and play it again in
    // the next loop.
    if (tween.owner) {
        tween.Raise(&Tween::Callbacks::onComplete);
        return;
    }
    Retire(tween);
    tween.ReleaseChildren();
    tween.Raise(&Tween::Callbacks::onComplete);
    tween.Raise(&Tween::Callbacks::onKill);
}

void TweenManager::Adopt(Tween& child, Tween& owner) {
    child.owner = &owner;
    Relane(child);
}

void TweenManager::SetUpdateMode(Tween& tween, UpdateMode mode) {
    tween.updateMode = mode;
    Relane(tween);
}

int TweenManager::ActiveCount() const {
    int count = 0;
    for (const auto& tween : _records)
        if (!tween->killed && !tween->owner) ++count;
    return count;
}

TweenManager::Lane TweenManager::LaneOf(const Tween& tween) {
    if (tween.killed || tween.owner) return Lane::None;
    return tween.updateMode == UpdateMode::Physics ? Lane::Physics : Lane::Frame;
}

void TweenManager::Retire(Tween& tween) {
    tween.killed = true;
    _lanes[tween.index] = Lane::None;
    Slot& slot = _slots[tween.handle._slot];
    slot.tween = nullptr;
    // Raising the generation makes old handles fail in Find before the freed slot is given out
    // again.
    ++slot.generation;
    _freeSlots.push_back(tween.handle._slot);
    _dirty = true;
}

void TweenManager::Clear() {
    Scope scope(*this);
    for (std::size_t i = 0; i < _records.size(); ++i) KillSilently(*_records[i]);
}

void TweenManager::Sweep() {
    _dirty = false;
    // Dead records leave the list first and are destroyed afterwards: their callbacks' captures may
    // call back into the manager when they go.
    std::vector<std::unique_ptr<Tween>> dead;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _records.size(); ++i) {
        if (_records[i]->killed) {
            dead.push_back(std::move(_records[i]));
            continue;
        }
        if (i != kept) {
            // With records A, B, C and B dead, C moves from place 2 to 1; its index must follow,
            // since Retire uses it to find the lane.
            _records[i]->index = static_cast<std::uint32_t>(kept);
            _records[kept] = std::move(_records[i]);
            _lanes[kept] = _lanes[i];
        }
        ++kept;
    }
    _records.resize(kept);
    _lanes.resize(kept);
}

}  // namespace Engine
