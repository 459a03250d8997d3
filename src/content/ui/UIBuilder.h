#pragma once
// Small authoring helpers for UI objects: a child with a rectangle, an image or a text.
#include <string>

#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIRect.h"
#include "platform/ui/UIText.h"

namespace Tarvex::Content::UIBuilder {

/// Anchors and pixel offsets of a rectangle, in canvas units.
struct Layout {
    Engine::Vector2 anchorMin{0, 0};
    Engine::Vector2 anchorMax{1, 1};
    Engine::Vector2 position{0, 0};
    Engine::Vector2 size{0, 0};
    Engine::Vector2 pivot{0.5f, 0.5f};
};

/// Stretches over the whole parent.
inline constexpr Layout kFill{};

Engine::GameObject* Element(const std::string& name, Engine::Transform& parent, const Layout& layout);
Engine::UIImage* Image(const std::string& name, Engine::Transform& parent, const Layout& layout, Engine::Color color);
Engine::UIText* Text(const std::string& name, Engine::Transform& parent, const Layout& layout, const std::string& text,
                     float fontSize, Engine::Color color);
/// A coloured plate with a centred label that raises Clicked when tapped, with a click sound and a
/// selection haptic.
Engine::UIButton* Button(const std::string& name, Engine::Transform& parent, const Layout& layout,
                         const std::string& label, Engine::Color color);

}  // namespace Tarvex::Content::UIBuilder
