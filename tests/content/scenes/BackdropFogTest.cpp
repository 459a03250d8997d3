/*
 * Drives a component that copies the colour of a backdrop's material to a camera's background.
 * Step advances frames without drawing, and the test runs the BeforeRender pass by hand, which
 * keeps updating and drawing apart. The steps build on each other: the same camera, backdrop and
 * material serve from start to end.
 */
#include "content/scenes/BackdropFog.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Lifecycle.h"
#include "platform/render/Material.h"
#include "support/TestWorld.h"

namespace {

using Engine::Color;
using Engine::GameObject;
using Tarvex::Content::BackdropFog;

class BackdropFogTest : public Engine::Testing::TestWorld {};

// The background follows the backdrop's material in every frame that is drawn, whatever the
// palette did in between; frames that are not drawn leave it alone.
TEST_F(BackdropFogTest, TheBackgroundTakesTheBackdropsColourBeforeEachDrawing) {
    auto material = std::make_unique<Engine::Material>("Sky", Color{0.2f, 0.4f, 0.6f, 1});
    auto* camera = GameObject::Create("Camera")->AddComponent<Engine::Camera>();
    auto* backdrop = GameObject::Create("Backdrop")->AddComponent<Engine::UIImage>();
    backdrop->material = material.get();
    GameObject::Create("Fog")->AddComponent<BackdropFog>(BackdropFog::Settings{.camera = camera, .backdrop = backdrop});
    const Color before = camera->backgroundColor;
    // Two frames without the pass; a copy made in an ordinary update would show here as a changed
    // background.
    Step(2);
    EXPECT_EQ(camera->backgroundColor, before) << "nothing drawn";

    Engine::Lifecycle::RunPass(Engine::Lifecycle::Pass::BeforeRender);
    EXPECT_EQ(camera->backgroundColor, (Color{0.2f, 0.4f, 0.6f, 1}));

    material->SetMainColor({0.9f, 0.1f, 0.1f, 1});
    Step();
    Engine::Lifecycle::RunPass(Engine::Lifecycle::Pass::BeforeRender);
    EXPECT_EQ(camera->backgroundColor, (Color{0.9f, 0.1f, 0.1f, 1})) << "a palette change reaches the next drawing";

    backdrop->material = nullptr;
    // The last pass left red behind. Going back to the first colour makes any write by the next
    // pass visible.
    camera->backgroundColor = before;
    Engine::Lifecycle::RunPass(Engine::Lifecycle::Pass::BeforeRender);
    EXPECT_EQ(camera->backgroundColor, before) << "without a material the background is left as it is";
}

}  // namespace
