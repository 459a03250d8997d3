/*
 * Guards the edits of a sequence: a call resolves its handle through Editable, a tween argument
 * then goes through Addable, and the sequence is touched only when the checks return a pointer.
 * The editing calls return the handle itself, so a chain carries on past a rejected call.
 */
#include "platform/tween/SequenceHandle.h"

#include <string>

#include "platform/core/EngineLog.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenManager.h"

namespace Engine {
namespace {
void Reject(const std::string& reason) { EngineLog::Error("Tween sequence: " + reason); }
}  // namespace

Sequence* SequenceHandle::Editable() const {
    // The cast gives null for an ended handle and for a plain tween alike, so both share one
    // message.
    auto* sequence = dynamic_cast<Sequence*>(TweenManager::Instance().Find(*this));
    if (!sequence) {
        Reject("the handle is not an active sequence");
        return nullptr;
    }
    // `fresh` turns false at the first update, even when that update still falls inside the delay.
    if (!sequence->fresh || sequence->owner) {
        Reject("a sequence cannot change once it has started or joined another sequence");
        return nullptr;
    }
    return sequence;
}

// Takes the checks in order and reports the first that fails. Longer cycles cannot arise: once A
// holds B, B has an owner and Editable refuses to add A to it.
Tween* SequenceHandle::Addable(const Sequence& sequence, TweenHandle tween) {
    Tween* child = TweenManager::Instance().Find(tween);
    if (!child) Reject("cannot add a tween that is not active");
    else if (child == &sequence) Reject("a sequence cannot contain itself");
    else if (child->owner) Reject("the tween already belongs to a sequence");
    else if (!child->fresh) Reject("the tween already started playing on its own");
    else return child;
    return nullptr;
}

SequenceHandle& SequenceHandle::Append(TweenHandle tween) {
    if (Sequence* sequence = Editable())
        if (Tween* child = Addable(*sequence, tween)) sequence->Insert(sequence->End(), *child);
    return *this;
}

SequenceHandle& SequenceHandle::Join(TweenHandle tween) {
    if (Sequence* sequence = Editable())
        if (Tween* child = Addable(*sequence, tween)) sequence->Insert(sequence->LastStart(), *child);
    return *this;
}

SequenceHandle& SequenceHandle::Insert(float atTime, TweenHandle tween) {
    if (Sequence* sequence = Editable())
        if (Tween* child = Addable(*sequence, tween)) sequence->Insert(atTime, *child);
    return *this;
}

SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    if (Sequence* sequence = Editable()) sequence->AppendInterval(seconds);
    return *this;
}

SequenceHandle& SequenceHandle::PrependInterval(float seconds) {
    if (Sequence* sequence = Editable()) sequence->PrependInterval(seconds);
    return *this;
}

SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    if (Sequence* sequence = Editable()) sequence->InsertCallback(sequence->End(), std::move(callback));
    return *this;
}

SequenceHandle& SequenceHandle::InsertCallback(float atTime, std::function<void()> callback) {
    if (Sequence* sequence = Editable()) sequence->InsertCallback(atTime, std::move(callback));
    return *this;
}

}  // namespace Engine
