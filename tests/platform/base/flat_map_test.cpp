/*
 * Checks FlatMap against the behaviour of std::map: unique keys, iteration in key order, and the
 * same answers for present and absent keys. The tests fill a map through try_emplace or operator[]
 * and then compare its whole content, through Entries where the values are strings, so a lost,
 * doubled or misplaced entry shows as well as a wrong value. The last test uses a value type that
 * cannot be copied, which Entries could not handle.
 */
#include "platform/base/flat_map.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using posbench::FlatMap;

std::vector<std::pair<int, std::string>> Entries(const FlatMap<int, std::string>& map) {
    return {map.begin(), map.end()};
}

// The rules the resource tables and brush lists rely on, as std::map gives them.
TEST(FlatMap, KeepsOneEntryPerKeyInKeyOrderWhateverTheOrderOfInsertion) {
    FlatMap<int, std::string> map;
    // Key 10 comes twice, so five insertions must leave four entries.
    for (int key : {30, 10, 20, 10, 40}) map.try_emplace(key, std::to_string(key));
    EXPECT_EQ(Entries(map), (std::vector<std::pair<int, std::string>>{
                                {10, "10"}, {20, "20"}, {30, "30"}, {40, "40"}}));
    EXPECT_EQ(map.size(), 4u);
}

TEST(FlatMap, TryEmplaceLeavesAnExistingEntryAloneAndSaysSo) {
    FlatMap<int, std::string> map;
    auto [first, added] = map.try_emplace(7, "first");
    EXPECT_TRUE(added);
    auto [again, addedAgain] = map.try_emplace(7, "second");
    EXPECT_FALSE(addedAgain);
    EXPECT_EQ(again->second, "first");
    // Assignment through operator[] overwrites the entry that try_emplace had left as "first".
    map[7] = "replaced";
    map[3];  // makes an empty entry, as std::map's operator[] does
    EXPECT_EQ(Entries(map), (std::vector<std::pair<int, std::string>>{{3, ""}, {7, "replaced"}}));
}

TEST(FlatMap, FindCountAtAndEraseSeeOnlyKeysThatAreThere) {
    FlatMap<int, std::string> map;
    map[2] = "two";
    map[4] = "four";
    struct Case {
        int key;
        bool there;
    };
    // The absent keys 1, 3 and 5 lie before, between and after the held keys 2 and 4, so a search
    // that settles for the nearest neighbour fails here.
    for (const Case& c :
         {Case{1, false}, Case{2, true}, Case{3, false}, Case{4, true}, Case{5, false}}) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(map.find(c.key) != map.end(), c.there);
        EXPECT_EQ(map.count(c.key), c.there ? 1u : 0u);
        if (!c.there) {
            EXPECT_THROW(map.at(c.key), std::out_of_range);
        }
    }
    EXPECT_EQ(map.at(4), "four");
    EXPECT_EQ(map.erase(3), 0u);
    EXPECT_EQ(map.erase(2), 1u);
    EXPECT_EQ(Entries(map), (std::vector<std::pair<int, std::string>>{{4, "four"}}));
    map.erase(map.find(4));
    EXPECT_TRUE(map.empty());
}

// Values that can only move, such as the brushes' owners, stay where their key puts them.
TEST(FlatMap, HoldsValuesThatCanOnlyMove) {
    FlatMap<int, std::unique_ptr<int>> map;
    // The keys arrive as 5, 1, 3, yet the values must come out as 10, 30, 50.
    for (int key : {5, 1, 3}) map.try_emplace(key, std::make_unique<int>(key * 10));
    std::vector<int> values;
    for (const auto& [key, value] : map) values.push_back(*value);
    EXPECT_EQ(values, (std::vector<int>{10, 30, 50}));
}

}  // namespace
