/*
 * Builds index lists and wraps indexes around a collection's size, rejecting a negative or zero
 * count respectively.
 */
#include "framework/util/ListExtensions.h"

#include <numeric>

namespace Lumeno {

std::vector<int> ListExtensions::ToArrayOfIndexes(int count) {
    if (count < 0) throw Engine::ArgumentError("negative count of indexes: " + std::to_string(count));
    std::vector<int> indexes(static_cast<std::size_t>(count));
    std::iota(indexes.begin(), indexes.end(), 0);
    return indexes;
}

int ListExtensions::CyclicIndex(int count, int origin, int offset) {
    if (count == 0) throw Engine::DivideByZeroError("cyclic index into an empty collection");
    // The remainder keeps the offset's sign: count 5, origin 1, offset -8 gives 1 - 3 = -2, then
    // 3.
    int index = origin + offset % count;
    if (index < 0) index += count;
    return index % count;
}

}  // namespace Lumeno
