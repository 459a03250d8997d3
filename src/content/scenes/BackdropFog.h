#pragma once
// Keeps the camera's background, and with it the fog that distant track fades into, the colour
// of the backdrop image's material, which the palettes change from level to level. Only drawing
// reads the background, so it is set just before a frame is drawn; a headless race sets nothing.
#include "platform/core/Component.h"
#include "platform/render/Camera.h"
#include "platform/ui/UIImage.h"

namespace Tarvex::Content {

class BackdropFog final : public Engine::Component {
    ENGINE_COMPONENT(BackdropFog)
public:
    struct Settings {
        Engine::Ref<Engine::Camera> camera;
        Engine::Ref<Engine::UIImage> backdrop;
    };
    Settings settings;

    BackdropFog() = default;
    explicit BackdropFog(Settings s) : settings(std::move(s)) {}

    void OnBeforeRender() override;
    void VisitRefs(Engine::RefVisitor& v) override {
        v(settings.camera);
        v(settings.backdrop);
    }
};

}  // namespace Tarvex::Content
