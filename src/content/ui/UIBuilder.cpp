/*
 * Builds UI objects in code, each helper resting on a simpler one: Element makes a child and
 * copies the layout onto its rectangle, Image and Text add one graphic to such a child, and Button
 * joins an Image plate to a Text label. Nothing is kept between calls; the caller gets a pointer
 * to what was added and can adjust it further.
 */
#include "content/ui/UIBuilder.h"

#include "framework/audio/AudioNameButton.h"
#include "framework/haptics/CrossPlatformHapticButton.h"
#include "platform/audio/BuiltInClips.h"

namespace Tarvex::Content::UIBuilder {

Engine::GameObject* Element(const std::string& name, Engine::Transform& parent, const Layout& layout) {
    auto* g = Engine::GameObject::Create(name, parent);
    auto* rect = g->AddComponent<Engine::UIRect>();
    rect->anchorMin = layout.anchorMin;
    rect->anchorMax = layout.anchorMax;
    rect->pivot = layout.pivot;
    rect->anchoredPosition = layout.position;
    rect->sizeDelta = layout.size;
    return g;
}

Engine::UIImage* Image(const std::string& name, Engine::Transform& parent, const Layout& layout, Engine::Color color) {
    auto* image = Element(name, parent, layout)->AddComponent<Engine::UIImage>();
    image->color = color;
    return image;
}

Engine::UIText* Text(const std::string& name, Engine::Transform& parent, const Layout& layout, const std::string& text,
                     float fontSize, Engine::Color color) {
    auto* t = Element(name, parent, layout)->AddComponent<Engine::UIText>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->horizontalAlignment = Engine::UIText::HorizontalAlignment::Center;
    t->verticalAlignment = Engine::UIText::VerticalAlignment::Middle;
    // The label lies over the plate, so it must not take the taps meant for the button.
    t->raycastTarget = false;
    return t;
}

Engine::UIButton* Button(const std::string& name, Engine::Transform& parent, const Layout& layout,
                         const std::string& label, Engine::Color color) {
    Engine::UIImage* plate = Image(name, parent, layout, color);
    Text("Label", plate->GetTransform(), kFill, label, 64, {1, 1, 1, 1});
    // Sound, haptic and button components all sit on the plate's own object, so one tap reaches
    // the three of them.
    Engine::GameObject& g = plate->GetGameObject();
    g.AddComponent<Lumeno::AudioNameButton>()->settings.soundClipName = std::string(Engine::BuiltInClips::kClick);
    g.AddComponent<Lumeno::CrossPlatformHapticButton>();  // selection
    return g.AddComponent<Engine::UIButton>();
}

}  // namespace Tarvex::Content::UIBuilder
