#pragma once
namespace Engine {
class GameObject;
}

namespace Tarvex::Content::LoadingCanvasTemplate {

inline constexpr const char* kName = "UI/DefaultLoadingCanvas";

/// The loading overlay: a dark full-screen panel with a caption and a progress bar.
Engine::GameObject* Build();

}  // namespace Tarvex::Content::LoadingCanvasTemplate
