/*
 * Checks two map lookups with a fallback, one that leaves the map alone and one that inserts the
 * missing entry, on ordered and unordered maps.
 */
#include "framework/util/DictionaryExtensions.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace Lumeno {
namespace {

TEST(DictionaryExtensionsTest, GetValueOrDefaultNeverInserts) {
    const std::map<std::string, int> dict{{"a", 1}};
    EXPECT_EQ(DictionaryExtensions::GetValueOrDefault(dict, "a", 9), 1);
    EXPECT_EQ(DictionaryExtensions::GetValueOrDefault(dict, "b", 9), 9);
    EXPECT_EQ(dict.size(), 1u);
}

TEST(DictionaryExtensionsTest, GetValueOrCreateInsertsADefaultValueOnce) {
    std::unordered_map<int, std::vector<std::string>> dict;
    // The result refers to the stored value, so push_back changes the entry inside the map.
    DictionaryExtensions::GetValueOrCreate(dict, 3).push_back("x");
    EXPECT_EQ(dict.size(), 1u);
    auto& again = DictionaryExtensions::GetValueOrCreate(dict, 3);
    EXPECT_EQ(again, (std::vector<std::string>{"x"}));
    EXPECT_EQ(&again, &dict.at(3));

    std::map<std::string, int> counts{{"kept", 5}};
    EXPECT_EQ(DictionaryExtensions::GetValueOrCreate(counts, "kept"), 5);
    // A missing int entry is created as 0 and not left uninitialised.
    EXPECT_EQ(DictionaryExtensions::GetValueOrCreate(counts, "new"), 0);
    EXPECT_EQ(counts.size(), 2u);
}

}  // namespace
}  // namespace Lumeno
