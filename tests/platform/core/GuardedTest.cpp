/*
 * Checks that Guarded reports by its return value whether a callback finished, and turns an
 * exception into a single log line of the requested type instead of passing it on.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Guarded.h"
#include "support/TestWorld.h"

namespace Engine {
namespace {

class GuardedTest : public Testing::TestWorld {};

TEST_F(GuardedTest, ACallbackThatThrowsIsLoggedOnceAndGoesNoFurther) {
    struct Row {
        const char* what;
        void (*callback)();
        GuardedLog log;
        bool returns;
        LogType type;
        std::string text;
    } rows[] = {
        {"returns", [] {}, GuardedLog::Exception, true, LogType::Exception, ""},
        {"throws", [] { throw std::runtime_error("boom"); }, GuardedLog::Exception, false, LogType::Exception, "boom"},
        {"throws, as an error line", [] { throw std::runtime_error("no scene"); }, GuardedLog::Error, false,
         LogType::Error, "no scene"},
        {"throws no std::exception", [] { throw 7; }, GuardedLog::Exception, false, LogType::Error,
         "a callback ended by an unknown error"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        log.clear();
        EXPECT_EQ(Guarded(row.callback, row.log), row.returns);
        const std::vector<std::string> lines = LinesOf(row.type);
        if (row.returns) {
            EXPECT_TRUE(log.empty());
        } else {
            // One line in the whole log plus a match among the lines of the expected type shows
            // that nothing else was logged. The thrown int has no message, so it gives a fixed
            // text as an Error, although Exception was requested.
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(lines, std::vector<std::string>{row.text});
        }
    }
}

}  // namespace
}  // namespace Engine
