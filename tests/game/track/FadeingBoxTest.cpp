/*
 * Drops runners and a crate onto boxes that fade away once a runner touches them. The fixture
 * builds two boxes sharing one material, and the tests follow the left one through touch, fade and
 * deactivation while the right one serves as the untouched control. Progress is read from the
 * material's alpha, the box's active flag and the lines it logs.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/track/FadeingBox.h"
#include "game/track/TrackWorld.h"
#include "platform/render/MeshRenderer.h"

namespace Tarvex {
namespace {

using Engine::GameObject;
using Engine::Vector3;

class FadeingBoxTest : public Testing::TrackWorld {
protected:
    void SetUp() override {
        TrackWorld::SetUp();
        shared = std::make_unique<Engine::Material>("Box", Engine::Color{0.5f, 0.5f, 1, 1});
        for (float x : {-1.5f, 1.5f}) {
            GameObject* box = MakeBox("Box", {x, 0.25f, 20}, {2, 0.5f, 2});
            // Filled in step with boxes, so index 0 is the left box in both vectors and index 1
            // the right one.
            renderers.push_back(box->AddComponent<Engine::MeshRenderer>(shared.get()));
            boxes.push_back(box->AddComponent<FadeingBox>());
        }
        Step(1, kDt);
    }
    /// A runner dropped onto the left box.
    GameObject* DropRunner(float z) { return MakeBot({-1.5f, 0.45f, z}); }

    std::unique_ptr<Engine::Material> shared;
    std::vector<Engine::MeshRenderer*> renderers;
    std::vector<FadeingBox*> boxes;
};

TEST_F(FadeingBoxTest, ATouchedBoxFadesItsOwnMaterialAndLeavesTheTrack) {
    DropRunner(20);
    Step(3, kDt);
    EXPECT_TRUE(boxes[0]->IsTouched());
    EXPECT_EQ(CountLines("Start Fadeing!"), 1);
    // Partway through the fade, so alpha must lie strictly between 0 and 1; the further 0.45 s
    // below makes 0.8 s, when the box must be gone.
    StepSeconds(0.35f, kDt);
    const float alpha = renderers[0]->GetMaterial()->Alpha();
    EXPECT_GT(alpha, 0);
    EXPECT_LT(alpha, 1);
    EXPECT_EQ(shared->Alpha(), 1) << "the other boxes keep their look";
    EXPECT_EQ(renderers[1]->SharedMaterial()->Alpha(), 1);
    StepSeconds(0.45f, kDt);
    EXPECT_FALSE(boxes[0]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(boxes[1]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(boxes[1]->IsTouched());
}

TEST_F(FadeingBoxTest, ASecondRunnerDuringTheFadeStartsNothingNewAndLogsNothing) {
    // The two runners land at z 19.5 and 20.5, both on the left box but a unit apart.
    DropRunner(19.5f);
    Step(3, kDt);
    StepSeconds(0.3f, kDt);
    const float alpha = renderers[0]->GetMaterial()->Alpha();
    DropRunner(20.5f);
    Step(3, kDt);
    EXPECT_EQ(CountLines("Start Fadeing!"), 1);
    EXPECT_LT(renderers[0]->GetMaterial()->Alpha(), alpha) << "the fade goes on undisturbed";
    // About 0.7 s after the first touch but only 0.4 s after the second, so a fade restarted by
    // the second runner would be running late here.
    StepSeconds(0.4f, kDt);
    EXPECT_FALSE(boxes[0]->GetGameObject().ActiveSelf()) << "gone on the first touch's time";
}

TEST_F(FadeingBoxTest, SomethingThatIsNoRunnerDoesNotStartTheFade) {
    GameObject* crate = MakeBox("Crate", {-1.5f, 0.7f, 20}, Vector3(0.4f));
    crate->AddComponent<Engine::Rigidbody>();
    // Longer than the 0.8 s after which a touched box is gone in the first test, so a fade started
    // by the crate would show.
    StepSeconds(1, kDt);
    EXPECT_FALSE(boxes[0]->IsTouched());
    EXPECT_EQ(CountLines("Start Fadeing!"), 0);
    EXPECT_TRUE(boxes[0]->GetGameObject().ActiveSelf());
}

TEST_F(FadeingBoxTest, ABoxWithoutRendererSaysSoAndStillLeavesWhenTouched) {
    GameObject* bare = MakeBox("BareBox", {4, 0.25f, 30}, {2, 0.5f, 2});
    FadeingBox* box = bare->AddComponent<FadeingBox>();
    Step(1, kDt);
    EXPECT_EQ(CountLines("FadeingBox on \"BareBox\" needs a MeshRenderer"), 1);
    MakeBot({4, 0.45f, 30});
    Step(3, kDt);
    EXPECT_TRUE(box->IsTouched());
    StepSeconds(0.8f, kDt);
    EXPECT_FALSE(bare->ActiveSelf());
}

}  // namespace
}  // namespace Tarvex
