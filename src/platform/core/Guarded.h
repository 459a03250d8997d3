#pragma once
// The engine's one policy for callbacks: one that throws is logged and the frame goes on.
#include <exception>
#include <utility>

#include "platform/core/EngineLog.h"

namespace Engine {

/// How a caught error is logged: as an exception (with its type), or as a plain error line where
/// the caller reports the failure itself (a scene that cannot load).
enum class GuardedLog { Exception, Error };

/// Runs f; whatever it throws is logged and goes no further. False when f threw.
template <class F>
bool Guarded(F&& f, GuardedLog log = GuardedLog::Exception) {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const std::exception& error) {
        if (log == GuardedLog::Exception) EngineLog::Exception(error);
        else EngineLog::Error(error.what());
    } catch (...) {
        EngineLog::Error("a callback ended by an unknown error");
    }
    return false;
}

}  // namespace Engine
