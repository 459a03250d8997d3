#pragma once
// Helpers for indexable, growable lists (std::vector, std::deque). Random choices come from the
// engine's shared generator, so a seeded run repeats them.
#include <cstddef>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/core/Random.h"

namespace Lumeno {

class ListExtensions {
public:
    /// [0, 1, ..., count - 1]; ArgumentError for a negative count.
    static std::vector<int> ToArrayOfIndexes(int count);

    /// Returns list[index] and removes it; std::out_of_range (list unchanged) outside the list.
    template <class List>
    static typename List::value_type GetAndRemove(List& list, int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= list.size())
            throw std::out_of_range("index " + std::to_string(index) + " is outside a list of " +
                                    std::to_string(list.size()) + " elements");
        auto it = list.begin() + index;
        typename List::value_type element = std::move(*it);
        list.erase(it);
        return element;
    }

    /// std::out_of_range on an empty list.
    template <class List>
    static typename List::value_type GetLastAndRemove(List& list) {
        return GetAndRemove(list, static_cast<int>(list.size()) - 1);
    }

    /// Uniform index from the shared generator; std::out_of_range on an empty list.
    template <class List>
    static typename List::value_type GetRandomAndRemove(List& list) {
        return GetAndRemove(list, Engine::Random::Range(0, static_cast<int>(list.size())));
    }

    /// Reorders in place; every permutation is equally likely.
    template <class List>
    static void Shuffle(List& list) {
        List temporary = std::move(list);
        list.clear();
        while (!temporary.empty()) list.push_back(GetRandomAndRemove(temporary));
    }

    /// `origin` moved by `offset`, wrapping around; in [0, count) for any origin in [0, count).
    /// DivideByZeroError for an empty collection.
    template <class Collection>
    static int GetCyclicIndexWithOffset(const Collection& collection, int origin, int offset) {
        return CyclicIndex(static_cast<int>(std::size(collection)), origin, offset);
    }

private:
    static int CyclicIndex(int count, int origin, int offset);
};

}  // namespace Lumeno
