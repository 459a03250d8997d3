/*
 * Pins the exact text LevelResult::Line produces for a won level, a lost level without bots and a
 * level with all bots finished, so a change in field order, spacing or precision fails.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/trace/LevelResult.h"

namespace {

using Tarvex::LevelResult;

TEST(LevelResultTest, TheLevelLineKeepsItsFormat) {
    struct Case {
        LevelResult result;
        std::string line;
    };
    // Seconds get two decimals and progress three, so 0.5504 becomes 0.550. 100.125 is exact in
    // binary and lies midway between two results; the expected 100.12 is the even one. Zero bots
    // print as 0/0.
    const Case cases[] = {
        {{.level = 1,
          .won = true,
          .seconds = 21.604f,
          .coins = 30,
          .botsFinished = 2,
          .bots = 5,
          .botsProgress = 0.5504f,
          .checksum = "9e1899b4d6cf7b0c23db3b70f0b53b15"},
         "level 1 result=won seconds=21.60 coins=30 bots_finished=2/5 bots_progress=0.550 "
         "checksum=9e1899b4d6cf7b0c23db3b70f0b53b15"},
        {{.level = 12,
          .won = false,
          .seconds = 3.f,
          .coins = 0,
          .botsFinished = 0,
          .bots = 0,
          .botsProgress = 0,
          .checksum = "00"},
         "level 12 result=lost seconds=3.00 coins=0 bots_finished=0/0 bots_progress=0.000 checksum=00"},
        {{.level = 5,
          .won = true,
          .seconds = 100.125f,
          .coins = 7,
          .botsFinished = 5,
          .bots = 5,
          .botsProgress = 1.f,
          .checksum = "ab"},
         "level 5 result=won seconds=100.12 coins=7 bots_finished=5/5 bots_progress=1.000 checksum=ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result.Line(), c.line);
}

}  // namespace
