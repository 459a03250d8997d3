/*
 * Copies the colours of a palette into four shared materials and hands its background material to
 * the image. The null check comes before the first write, so a call changes either nothing or each
 * target that is present.
 */
#include "game/racers/PaletteManager.h"

#include "platform/core/EngineLog.h"

namespace Tarvex {
namespace {

void Paint(const Engine::Ref<Engine::Material>& material, const Engine::Color& color) {
    if (Engine::Material* m = material.Get()) m->SetMainColor(color);
}

}  // namespace

void PaletteManager::SetPallet(const Palette* palette) {
    if (!palette) {
        Engine::EngineLog::Error("PaletteManager '" + Name() + "' was given no palette; the level keeps its colours");
        return;
    }
    Paint(settings.killingObstacleMaterial, palette->KillingObstaclesColor());
    Paint(settings.retardingObstacleMaterial, palette->RetardingObstaclesColor());
    Paint(settings.statiicObstacleMaterial, palette->StatiicObstaclesColor());
    Paint(settings.ground, palette->Ground());
    // Unlike the colours, this can clear the old value: a palette without a background material
    // leaves the image with none.
    if (Engine::UIImage* image = settings.background.Get()) image->material = palette->BackgroundMaterial();
}

void PaletteManager::VisitRefs(Engine::RefVisitor& v) {
    v(settings.killingObstacleMaterial);
    v(settings.retardingObstacleMaterial);
    v(settings.statiicObstacleMaterial);
    v(settings.ground);
    v(settings.background);
}

}  // namespace Tarvex
