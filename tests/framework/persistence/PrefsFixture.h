#pragma once
// A headless world with a preference store of its own in a fresh temporary directory.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/prefs/Prefs.h"
#include "support/TestWorld.h"

namespace Lumeno::Testing {

class PrefsFixture : public Engine::Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "tarvex-persistence-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        ASSERT_TRUE(Engine::Prefs::Open(_dir));
    }
    void TearDown() override {
        Engine::Prefs::Close();
        std::filesystem::remove_all(_dir);
        TestWorld::TearDown();
    }

private:
    std::filesystem::path _dir;
};

}  // namespace Lumeno::Testing
