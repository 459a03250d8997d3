#include "content/ui/ConsoleLineLayout.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UIRect.h"

namespace Tarvex::Content {

// Ids carry a generation, so a line destroyed and another made in its slot read as different.
bool ConsoleLineLayout::UpToDate() const {
    const auto& children = GetTransform().Children();
    if (lineHeight != _laidOutHeight || children.size() != _laidOut.size()) return false;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const Engine::GameObject& line = children[i]->GetGameObject();
        if (_laidOut[i] != Line{line.Id(), line.ActiveSelf()}) return false;
    }
    return true;
}

void ConsoleLineLayout::OnAfterFrame() {
    if (UpToDate()) return;
    _laidOut.clear();
    _laidOutHeight = lineHeight;
    int row = 0;
    for (Engine::Transform* child : GetTransform().Children()) {
        Engine::GameObject& line = child->GetGameObject();
        _laidOut.push_back({line.Id(), line.ActiveSelf()});
        Engine::UIRect* rect = line.GetComponent<Engine::UIRect>();
        if (!line.ActiveSelf() || !rect) continue;
        rect->anchorMin = {0, 1};
        rect->anchorMax = {1, 1};
        rect->pivot = {0.5f, 1};
        rect->sizeDelta = {0, lineHeight};
        rect->anchoredPosition = {0, -lineHeight * static_cast<float>(row++)};
    }
}

}  // namespace Tarvex::Content
