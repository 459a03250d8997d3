/*
 * Compares two ways of logging: the static Log facade, which discards its messages, and the
 * manager's default logger, which writes to the engine log. The tests create a LogManager first,
 * because the facade has nothing to forward to without one.
 */
#include <gtest/gtest.h>

#include "framework/core/Log.h"
#include "framework/core/LogManager.h"
#include "platform/core/GameObject.h"
#include "support/TestWorld.h"

using namespace Lumeno;

namespace {
class LogManagerTest : public Engine::Testing::TestWorld {};
}  // namespace

TEST_F(LogManagerTest, FacadeDiscardsWhileDefaultLoggerWritesToTheEngineLog) {
    Engine::GameObject::Create("LogManager")->AddComponent<LogManager>();
    Log::Message("hidden");
    Log::Warning("hidden");
    Log::Error("hidden");
    EXPECT_TRUE(log.empty());
    // The facade calls left the log empty, so these two lines become entries 0 and 1.
    LogManager::Instance()->DefaultLogger().Error("seen");
    LogManager::Instance()->DefaultLogger().Message("info");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].text, "seen");
    EXPECT_EQ(log[0].type, Engine::LogType::Error);
    EXPECT_EQ(log[1].type, Engine::LogType::Log);
}

TEST_F(LogManagerTest, SecondManagerDestroysItselfAndKeepsTheFirstLoggers) {
    Engine::GameObject::Create("LogManager")->AddComponent<LogManager>();
    ILogManager* first = LogManager::Instance();
    ILogger* firstDefault = &first->DefaultLogger();
    Engine::Ref<Engine::GameObject> second = Engine::GameObject::Create("Second");
    second->AddComponent<LogManager>();
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(LogManager::Instance(), first);
    // Compares addresses, so the first manager must keep the same logger object, not an equal one.
    EXPECT_EQ(&LogManager::Instance()->DefaultLogger(), firstDefault);
}

TEST_F(LogManagerTest, FacadeWithoutManagerIsANullReference) {
    // With no manager the facade throws instead of quietly dropping the message.
    EXPECT_THROW(Log::Error("x"), Engine::NullReferenceError);
}
