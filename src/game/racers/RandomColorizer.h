#pragma once
// Gives the object's mesh renderer one material drawn at random from a list, once, before the
// first frame. Without a renderer or without materials nothing changes.
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/MeshRenderer.h"

namespace Tarvex {

class RandomColorizer final : public Engine::Component {
    ENGINE_COMPONENT(RandomColorizer)
public:
    struct Settings {
        std::vector<Engine::Ref<Engine::Material>> materials;
    };
    Settings settings;

    RandomColorizer() = default;
    explicit RandomColorizer(Settings s) : settings(std::move(s)) {}

    void OnStart() override;
    void VisitRefs(Engine::RefVisitor& v) override;

private:
    Engine::Ref<Engine::MeshRenderer> renderer;
};

}  // namespace Tarvex
