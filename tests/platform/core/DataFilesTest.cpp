/*
 * Exercises the search for the game's data folder and the errors reported for fonts that cannot be
 * loaded. The fixture builds an install prefix and a build tree under a scratch folder, and Locate
 * is handed an override, a binary's path and that layout, so its answers do not depend on where
 * the test binary itself lies. The font tests use the real data path and read failures back from
 * the engine log.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/core/DataFiles.h"
#include "platform/core/EngineLog.h"
#include "platform/render/Font.h"
#include "support/TempDirectory.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {
// A scratch folder holding an installed prefix and a build tree, each with a binary in it.
class DataFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The first entry is taken relative to the binary's folder: prefix/bin/tarvex leads to
        // prefix/bin/../share/tarvex, which the cases expect in its reduced form
        // prefix/share/tarvex.
        layout = {"../share/tarvex", root / "build", root / "build" / "share" / "tarvex"};
        fs::create_directories(root / "prefix" / "bin");
        fs::create_directories(root / "build" / "src" / "app");
    }

    Engine::Testing::TempDirectory root{"tarvex-data"};
    DataFiles::Layout layout;
};

TEST_F(DataFilesTest, FindsTheFolderForEachWayTheGameIsRun) {
    fs::create_directories(root / "prefix" / "share" / "tarvex");
    struct Case {
        const char* what;
        const char* environment;
        fs::path executable;
        fs::path expected;
    };
    // Kept in a named string because the case below stores just the c_str pointer, which must stay
    // valid until the loop ends.
    const std::string mine = (root / "mine").string();
    const std::vector<Case> cases = {
        {"installed", nullptr, root / "prefix" / "bin" / "tarvex", root / "prefix" / "share" / "tarvex"},
        {"in the build tree", nullptr, root / "build" / "src" / "app" / "tarvex", layout.buildData},
        {"an empty override counts as unset", "", root / "build" / "src" / "app" / "tarvex", layout.buildData},
        {"the override wins over an installed folder", mine.c_str(), root / "prefix" / "bin" / "tarvex", root / "mine"},
        // A copied binary without its data still names the installed place, not a build tree it is not in.
        {"elsewhere", nullptr, root / "loose" / "tarvex", root / "share" / "tarvex"},
        {"beside, not inside, the build tree", nullptr, root / "build-2" / "tarvex", root / "share" / "tarvex"},
    };
    for (const Case& c : cases) EXPECT_EQ(DataFiles::Locate(c.environment, c.executable, layout), c.expected) << c.what;
}

TEST_F(DataFilesTest, ARelativeOverrideIsTakenFromTheWorkingDirectory) {
    EXPECT_EQ(DataFiles::Locate("some/data", root / "prefix" / "bin" / "tarvex", layout),
              (fs::current_path() / "some" / "data").lexically_normal());
}

TEST_F(DataFilesTest, ThisTestBinaryReadsItsBuildTreesFont) {
    // Tests run from their build tree, which carries the font as an installed game does.
    ASSERT_TRUE(fs::is_regular_file(DataFiles::Path(Font::kDefaultFile))) << DataFiles::Path(Font::kDefaultFile);
    EXPECT_NE(Font::Default(), nullptr);
}

TEST_F(DataFilesTest, AFontThatIsMissingOrNotAFontIsReportedInOneLineNamingIt) {
    std::vector<std::string> errors;
    // The handler writes to a local vector by reference, so it has to be removed by its token
    // before this test returns.
    const auto token = EngineLog::MessageReceived().Add([&](const std::string& text, const std::string&, LogType type) {
        if (type == LogType::Error) errors.push_back(text);
    });
    const fs::path missing = root / "fonts" / "DejaVuSans.ttf";
    const fs::path notFont = root / "notes.ttf";
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // the font is loaded.
    std::ofstream(notFont) << "not a font";
    EXPECT_EQ(Font::Load(missing.string()), nullptr);
    EXPECT_EQ(Font::Load(notFont.string()), nullptr);
    // A folder exists, so it is reported as unreadable and not as missing.
    EXPECT_EQ(Font::Load(root.Path().string()), nullptr);
    EngineLog::MessageReceived().Remove(token);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "Cannot load font '" + missing.string() + "': no such file");
    EXPECT_EQ(errors[1], "Cannot load font '" + notFont.string() + "': not a TrueType font");
    EXPECT_EQ(errors[2], "Cannot load font '" + root.Path().string() + "': unreadable file");
}

}  // namespace
