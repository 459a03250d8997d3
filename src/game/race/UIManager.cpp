/*
 * Writes race figures into interface elements held by reference and keeps the finger hint moving.
 * The instance is claimed on creation, ahead of the start step that launches the hint; from then
 * on each finished cycle launches the next, while the texts and the bar change only when a setter
 * is called.
 */
#include "game/race/UIManager.h"

#include <fmt/format.h>

#include "framework/core/SingleInstance.h"
#include "framework/util/MathExtensions.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UIRect.h"

namespace Tarvex {
namespace {

void Write(const Engine::Ref<Engine::UIText>& element, std::string text) {
    if (Engine::UIText* t = element.Get()) t->text = std::move(text);
}

/// Tweens the element's x within its parent, in interface units.
Engine::TweenHandle MoveLocalX(Engine::UIRect& rect, float x, float duration) {
    // The pointer is copied into both lambdas, which run long after this call returns, so the rect
    // has to live as long as the tween uses it.
    Engine::UIRect* r = &rect;
    return Engine::Tweens::To([r] { return r->anchoredPosition.x; }, [r](float v) { r->anchoredPosition.x = v; }, x,
                              duration)
        .SetEase(Engine::Ease::Linear)
        .SetTarget(r);
}

}  // namespace

UIManager* UIManager::Instance() { return Lumeno::SingleInstance<UIManager>::Get(); }

void UIManager::OnCreated() { Lumeno::SingleInstance<UIManager>::Claim(*this, this); }

void UIManager::OnStart() { StartFingerAnimation(); }

// Includes currentLevelText although no method here writes it; a reference added to Settings has
// to be added here too, or the visitor does not see it.
void UIManager::VisitRefs(Engine::RefVisitor& v) {
    v(settings.currentLevel);
    v(settings.currentLevelMask);
    v(settings.nextLevel);
    v(settings.nextLevelMask);
    v(settings.completeLevelText);
    v(settings.loseLevelText);
    v(settings.currentLevelText);
    v(settings.coinCounterText);
    v(settings.slider);
    v(settings.fingerImage);
}

void UIManager::SetLevelText(int level) {
    Write(settings.currentLevel, std::to_string(level));
    Write(settings.currentLevelMask, std::to_string(level));
    // At the largest int the next level shows the same number instead of overflowing.
    const int next = Lumeno::MathExtensions::SaturatingAdd(level, 1);
    Write(settings.nextLevel, std::to_string(next));
    Write(settings.nextLevelMask, std::to_string(next));
    Write(settings.completeLevelText, fmt::format("Level {0} complete!", level));
    Write(settings.loseLevelText, fmt::format("Level {0} lose!", level));
}

void UIManager::SetSliderValue(float value) {
    if (Engine::UIImage* slider = settings.slider.Get()) slider->SetFillAmount(value);
}

void UIManager::SetCoinCounterText(int coins) { Write(settings.coinCounterText, std::to_string(coins)); }

void UIManager::StartFingerAnimation() {
    Engine::UIImage* finger = settings.fingerImage.Get();
    Engine::UIRect* rect = finger ? finger->GetGameObject().GetComponent<Engine::UIRect>() : nullptr;
    // Leaving here also ends the loop, as no sequence is left to start another cycle.
    if (!rect) return;
    Engine::Tweens::Sequence()
        .Append(MoveLocalX(*rect, -200, 0.5f))
        .Append(MoveLocalX(*rect, 250, 1.0f))
        .Append(MoveLocalX(*rect, 0, 0.5f))
        .SetTarget(this)
        .OnComplete([self = Engine::Ref<UIManager>(this)] {
            // The captured reference is tested because the manager may be gone by the end of the
            // cycle.
            if (self) self->StartFingerAnimation();
        });
}

}  // namespace Tarvex
