#pragma once
// A headless world with a preference store of its own in a fresh temporary directory.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/prefs/Prefs.h"
#include "support/TempDirectory.h"
#include "support/TestWorld.h"

namespace Lumeno::Testing {

class PrefsFixture : public Engine::Testing::TestWorld {
protected:
    void SetUp() override {
        TestWorld::SetUp();
        ASSERT_TRUE(Engine::Prefs::Open(_dir));
    }
    void TearDown() override {
        Engine::Prefs::Close();
        TestWorld::TearDown();
    }

private:
    Engine::Testing::TempDirectory _dir{"tarvex-persistence"};
};

}  // namespace Lumeno::Testing
