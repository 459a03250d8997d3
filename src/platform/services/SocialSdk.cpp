/*
 * Keeps the SDK's flag, activation count and visibility callback in one function-local state that
 * the methods reach through S() and that returns to its defaults when the runtime raises its
 * reset.
 */
#include "platform/services/SocialSdk.h"

#include "platform/core/Runtime.h"

namespace Engine {
namespace {

struct State {
    bool initialized = false;
    int activations = 0;
    std::function<void(bool)> onVisibilityChanged;
};

State& S() {
    static State state;
    // The static initialiser runs once, on the first use of S(), so repeated calls do not add
    // further reset handlers.
    static const bool installed = [] {
        Runtime::OnReset().Add([] { state = State{}; });
        return true;
    }();
    (void)installed;
    return state;
}

}  // namespace

bool SocialSdk::IsInitialized() { return S().initialized; }

void SocialSdk::Init(std::function<void()> onInitialized, std::function<void(bool)> onVisibilityChanged) {
    S().initialized = true;
    S().onVisibilityChanged = std::move(onVisibilityChanged);
    if (onInitialized) onInitialized();
}

void SocialSdk::ActivateApp() { ++S().activations; }

int SocialSdk::ActivationCount() { return S().activations; }

void SocialSdk::NotifyVisibility(bool isGameShown) {
    // Copied so a callback that re-initialises the SDK does not destroy itself mid-call.
    if (auto callback = S().onVisibilityChanged) callback(isGameShown);
}

}  // namespace Engine
