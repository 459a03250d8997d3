#pragma once
// Owns every tween record, hands out handles (slot + generation) and runs the update passes: frame
// tweens in Phase::FrameTweens, physics tweens in every Phase::PhysicsTweens. It hooks itself into
// the frame on first use and drops every tween, silently, on Runtime::OnReset.
//
// A tween's first update advances it by 0: it starts (captures its start value) in the first pass
// after its creation, so code that sets the value later in the same frame is respected. A tween
// made by a callback during a pass counts from that pass instead: its first update, in the next
// pass of the same mode, advances by the full step.
//
// Re-entrancy: callbacks may create, kill or complete any tween, themselves included. A pass walks
// the records present when it began (tweens created meanwhile wait for the next pass, so a callback
// that keeps starting zero-length tweens cannot hang a frame); killed records are only flagged and
// are freed once no manager call is in progress. A callback that throws is logged and its tween
// (top-level tween or sequence) is killed silently, so it does not fail again every frame.
//
// Beside the records the manager keeps one byte a record naming the pass that advances it (none
// for killed tweens and those inside a sequence), so that a pass reads only the tweens it moves.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenHandle.h"

namespace Engine {

class TweenManager {
public:
    static TweenManager& Instance();

    /// Marks a manager call in progress; killed records are freed when the outermost one ends.
    class Scope {
    public:
        explicit Scope(TweenManager& manager) : _manager(manager) { ++_manager._depth; }
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        TweenManager& _manager;
    };

    /// Takes ownership of a new tween; it plays from the next pass of its update mode.
    TweenHandle Add(std::unique_ptr<Tween> tween);
    /// The live record behind `handle`, or null.
    Tween* Find(TweenHandle handle) const;
    /// Advances every playing top-level tween of this mode; sequences drive their own children.
    void Update(UpdateMode mode);

    /// Kills with OnKill (and with `complete`, after jumping to the end with its callbacks).
    void Kill(Tween& tween, bool complete);
    /// Kills without any callback, the children of a sequence included.
    void KillSilently(Tween& tween);
    void KillAll(bool complete);
    /// Every live tween with this target, inside sequences too.
    void KillTarget(ObjectId target, bool complete);
    /// Hands `child` to the sequence `owner`, which drives it from now on.
    void Adopt(Tween& child, Tween& owner);
    void SetUpdateMode(Tween& tween, UpdateMode mode);
    /// Called by a tween that reached its end moving forward: a top-level tween ends there
    /// (OnComplete, then OnKill); a tween inside a sequence only raises OnComplete.
    void Finished(Tween& tween);
    /// Live tweens and sequences that are not part of a sequence.
    int ActiveCount() const;

private:
    struct Slot {
        Tween* tween = nullptr;
        std::uint32_t generation = 1;
    };

    enum class Lane : std::uint8_t { None, Frame, Physics };

    TweenManager();
    static Lane LaneOf(const Tween& tween);
    void Relane(const Tween& tween) { _lanes[tween.index] = LaneOf(tween); }
    void Retire(Tween& tween);
    void Clear();
    void Sweep();

    std::vector<std::unique_ptr<Tween>> _records;  // creation order is update order
    std::vector<Lane> _lanes;                      // one a record
    std::vector<Slot> _slots{Slot{}};              // slot 0 stays empty
    std::vector<std::uint32_t> _freeSlots;
    int _depth = 0;
    bool _dirty = false;
    std::optional<UpdateMode> _pass;  // the update pass in progress
};

}  // namespace Engine
