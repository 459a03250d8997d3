#pragma once
// Handle to a sequence (see Sequence.h for how it plays). Items can be added until the sequence's
// first update; a tween must be added before its own first update too (in the frame it was made).
// A call that cannot be carried out writes one error line and changes nothing.
#include <functional>

#include "platform/tween/TweenHandle.h"

namespace Engine {

class Sequence;
class Tween;

class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;
    /// Views a handle known to be a sequence; calls on anything else write an error line.
    explicit SequenceHandle(TweenHandle sequence) : TweenHandle(sequence) {}

    /// Adds `tween` at the end of the timeline.
    SequenceHandle& Append(TweenHandle tween);
    /// Adds `tween` at the start time of the tween or callback added last.
    SequenceHandle& Join(TweenHandle tween);
    SequenceHandle& Insert(float atTime, TweenHandle tween);
    SequenceHandle& AppendInterval(float seconds);
    /// Moves everything added so far `seconds` later.
    SequenceHandle& PrependInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> callback);
    SequenceHandle& InsertCallback(float atTime, std::function<void()> callback);

private:
    /// The sequence if it can still take items, else null after an error line.
    Sequence* Editable() const;
    /// The tween behind `tween` if `sequence` can take it, else null after an error line.
    static Tween* Addable(const Sequence& sequence, TweenHandle tween);
};

}  // namespace Engine
