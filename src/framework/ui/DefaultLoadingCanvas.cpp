/*
 * Drives the bar's fill from the scene load hooks, passing the reported progress on unscaled,
 * between 0 at the start and 1 at the end; without a bar it does nothing.
 */
#include "framework/ui/DefaultLoadingCanvas.h"

namespace Lumeno {

void DefaultLoadingCanvas::SetFill(float amount) {
    if (Engine::UIImage* bar = settings.loadingBar.Get()) bar->SetFillAmount(amount);
}

void DefaultLoadingCanvas::OnSceneLoadStarted(SceneName) { SetFill(0); }
void DefaultLoadingCanvas::OnSceneLoadPercentChanged(float percent) { SetFill(percent); }
void DefaultLoadingCanvas::OnSceneLoadEnded(LoadSceneResult, SceneName) { SetFill(1); }

}  // namespace Lumeno
