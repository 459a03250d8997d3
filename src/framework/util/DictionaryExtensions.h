#pragma once
// Lookups on maps (std::map, std::unordered_map and alike).

namespace Lumeno {

class DictionaryExtensions {
public:
    /// The value under `key`, or `defaultValue`; never inserts.
    template <class Map>
    static typename Map::mapped_type GetValueOrDefault(const Map& dict, const typename Map::key_type& key,
                                                       const typename Map::mapped_type& defaultValue) {
        auto it = dict.find(key);
        return it == dict.end() ? defaultValue : it->second;
    }

    /// The value under `key`, inserting a default-constructed one first when it is missing.
    template <class Map>
    static typename Map::mapped_type& GetValueOrCreate(Map& dict, const typename Map::key_type& key) {
        return dict.try_emplace(key).first->second;
    }
};

}  // namespace Lumeno
