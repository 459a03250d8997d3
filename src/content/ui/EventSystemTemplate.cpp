/*
 * Builds a template whose one added component is the event system, and returns it without placing
 * a scene instance.
 */
#include "content/ui/EventSystemTemplate.h"

#include "platform/core/GameObject.h"
#include "platform/ui/UIEventSystem.h"

namespace Tarvex::Content::EventSystemTemplate {

Engine::GameObject* Build() {
    auto* root = Engine::GameObject::CreateTemplate("EventSystem");
    root->AddComponent<Engine::UIEventSystem>();
    return root;
}

}  // namespace Tarvex::Content::EventSystemTemplate
