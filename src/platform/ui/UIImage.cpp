/*
 * Clamps an image's fill to 0..1 and cuts its UIRect's rectangle to it; no UIRect gives an empty
 * one.
 */
#include "platform/ui/UIImage.h"

#include "platform/ui/UIRect.h"

namespace Engine {

void UIImage::SetFillAmount(float amount) { _fillAmount = amount > 0 ? (amount < 1 ? amount : 1.f) : 0.f; }

Rect UIImage::FilledRect() const {
    const UIRect* rect = GetComponent<UIRect>();
    if (!rect) return Rect{};
    Rect r = rect->WorldRect();
    r.width *= _fillAmount;
    return r;
}

}  // namespace Engine
