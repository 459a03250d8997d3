#pragma once
namespace Engine {
class GameObject;
}

namespace Tarvex::Content::EventSystemTemplate {

/// The template holding the UI event dispatcher.
Engine::GameObject* Build();

}  // namespace Tarvex::Content::EventSystemTemplate
