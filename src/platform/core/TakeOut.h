#pragma once
// Removes the entry owning `record` from a list of owners and hands its ownership to the caller.
#include <algorithm>
#include <memory>
#include <vector>

namespace Engine {

/// Null when no entry owns `record`.
template <class T>
std::unique_ptr<T> TakeOut(std::vector<std::unique_ptr<T>>& list, T* record) {
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == record; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<T> owned = std::move(*it);
    list.erase(it);
    return owned;
}

}  // namespace Engine
