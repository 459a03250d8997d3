#pragma once
// Desktop stand-in for the social-network SDK of the mobile builds: initialisation succeeds at
// once and reports through its completion callback; there is no overlay, so the show/hide callback
// runs only when a host reports a visibility change (a window minimised and restored, say).
#include <functional>

namespace Engine {

class SocialSdk {
public:
    SocialSdk() = delete;

    static bool IsInitialized();
    /// Marks the SDK initialised, keeps `onVisibilityChanged`, then calls `onInitialized`.
    static void Init(std::function<void()> onInitialized, std::function<void(bool isGameShown)> onVisibilityChanged);
    static void ActivateApp();
    /// How many times ActivateApp ran since start-up (the stand-in's only observable effect).
    static int ActivationCount();
    /// Passes a change of the game's visibility to the callback given at initialisation.
    static void NotifyVisibility(bool isGameShown);
};

}  // namespace Engine
