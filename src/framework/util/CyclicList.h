#pragma once
// Hands out elements in rounds: within a round every element comes exactly once, and a new round
// starts when the current one is used up. Always holds at least 2 elements, so a round is never a
// trivial repeat of one value.
//
// Note the meaning of Get's `random` flag: true takes the LAST remaining element (so with
// `shuffleIfEmpty` false the rounds run backwards through the list), false draws a random one from
// the engine's shared generator. Callers depend on this.
#include <algorithm>
#include <span>
#include <vector>

#include "framework/util/ListExtensions.h"
#include "platform/core/Errors.h"
#include "platform/core/Random.h"

namespace Lumeno {

template <class T>
class CyclicList {
public:
    /// Copies the elements (a vector, an array or any contiguous range). Fewer than 2: GeneralError.
    explicit CyclicList(std::span<const T> elements) {
        if (elements.size() < 2) throw Engine::GeneralError("Received list contains <2 elements.");
        _entireList.assign(elements.begin(), elements.end());
    }

    int Count() const { return static_cast<int>(_entireList.size()); }
    int CountLeft() const { return static_cast<int>(_elementsLeft.size()); }

    T Get(bool random, bool shuffleIfEmpty) {
        if (_elementsLeft.empty()) {
            _elementsLeft = _entireList;
            if (shuffleIfEmpty) ListExtensions::Shuffle(_elementsLeft);
        }
        const int left = CountLeft();
        const int index = random ? left - 1 : Engine::Random::Range(0, left);
        return ListExtensions::GetAndRemove(_elementsLeft, index);
    }

    /// The new element can still come in the current round.
    void Add(const T& element) {
        _entireList.push_back(element);
        _elementsLeft.push_back(element);
    }

    /// Removes the first equal element (absent: nothing happens). GeneralError when only 2 remain.
    void RemoveFromEntireList(const T& element) {
        if (_entireList.size() <= 2) throw Engine::GeneralError("Can't remove elements from list.");
        RemoveFirst(_entireList, element);
    }

    /// Skips the element for the rest of the current round only.
    void RemoveFromElementsLeft(const T& element) { RemoveFirst(_elementsLeft, element); }

    /// Both removals, the current round first; if the second fails, the first stays done.
    void RemoveImmediately(const T& element) {
        RemoveFromElementsLeft(element);
        RemoveFromEntireList(element);
    }

private:
    static void RemoveFirst(std::vector<T>& list, const T& element) {
        auto it = std::find(list.begin(), list.end(), element);
        if (it != list.end()) list.erase(it);
    }

    std::vector<T> _entireList;
    std::vector<T> _elementsLeft;
};

}  // namespace Lumeno
