/*
 * Looks up the surface once at start and builds it there; without one it logs an error and builds
 * nothing.
 */
#include "game/racers/NavigationController.h"

#include "platform/core/EngineLog.h"

namespace Tarvex {

void NavigationController::OnStart() {
    _navigationSurface = GetComponent<Engine::NavigationSurface>();
    if (Engine::NavigationSurface* surface = _navigationSurface.Get()) surface->BuildData();
    else Engine::EngineLog::Error("NavigationController on \"" + Name() + "\" has no NavigationSurface to build");
}

}  // namespace Tarvex
