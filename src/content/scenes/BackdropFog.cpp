/*
 * Copies the main colour of the backdrop's material to the camera, leaving the previous colour
 * when camera, image or material is missing.
 */
#include "content/scenes/BackdropFog.h"

namespace Tarvex::Content {

void BackdropFog::OnBeforeRender() {
    Engine::Camera* camera = settings.camera.Get();
    const Engine::UIImage* backdrop = settings.backdrop.Get();
    const Engine::Material* material = backdrop ? backdrop->material.Get() : nullptr;
    if (camera && material) camera->backgroundColor = material->MainColor();
}

}  // namespace Tarvex::Content
