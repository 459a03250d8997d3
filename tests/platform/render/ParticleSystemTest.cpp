#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {
class ParticleSystemTest : public Testing::TestWorld {
protected:
    ParticleSystem* Make(ParticleSystem::Settings s) {
        auto* g = GameObject::Create("Effect");
        g->SetActive(false);
        auto* p = g->AddComponent<ParticleSystem>();
        p->settings = s;
        g->SetActive(true);
        return p;
    }
};

TEST_F(ParticleSystemTest, PlayOnAwakeEmitsTheBurstAndThenTheRate) {
    auto* p = Make({.rateOverTime = 10, .burstCount = 5, .startLifetime = 10});
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_EQ(p->Particles().size(), 5u);
    Step(30, 1.f / 60.f);  // half a second at 10 per second
    EXPECT_EQ(p->Particles().size(), 10u);
}

TEST_F(ParticleSystemTest, WithoutPlayOnAwakeNothingHappensUntilPlay) {
    auto* p = Make({.playOnAwake = false, .rateOverTime = 100});
    Step(10);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_TRUE(p->Particles().empty());
    p->Play();
    Step(6);
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_EQ(p->Particles().size(), 10u);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    auto* p = Make({.loop = false, .rateOverTime = 0, .burstCount = 3, .startLifetime = 0.5f});
    Step(29, 1.f / 60.f);
    EXPECT_EQ(p->Particles().size(), 3u);
    Step(2, 1.f / 60.f);
    EXPECT_TRUE(p->Particles().empty());
}

TEST_F(ParticleSystemTest, ANonLoopingEffectPlaysUntilItsLastParticleDies) {
    auto* p = Make({.duration = 0.5f, .loop = false, .rateOverTime = 0, .burstCount = 1, .startLifetime = 1.f});
    StepSeconds(0.75f);
    EXPECT_TRUE(p->IsPlaying()) << "the cycle is over but a particle is still alive";
    StepSeconds(0.5f);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_TRUE(p->Particles().empty());
}

TEST_F(ParticleSystemTest, LoopingRestartsTheCycleWithAnotherBurst) {
    auto* p = Make({.duration = 0.5f, .loop = true, .rateOverTime = 0, .burstCount = 2, .startLifetime = 10});
    StepSeconds(1.2f);
    EXPECT_EQ(p->Particles().size(), 6u) << "bursts at 0, 0.5 and 1.0 s";
}

TEST_F(ParticleSystemTest, PauseFreezesAndPlayResumes) {
    auto* p = Make({.rateOverTime = 60, .startLifetime = 10, .startSpeed = 1});
    Step(6);
    const auto frozen = p->Particles();
    p->Pause();
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_TRUE(p->IsPaused());
    Step(30);
    ASSERT_EQ(p->Particles().size(), frozen.size());
    EXPECT_EQ(p->Particles().front().position, frozen.front().position);
    p->Play();
    Step(6);
    EXPECT_GT(p->Particles().size(), frozen.size());
}

TEST_F(ParticleSystemTest, StopEndsEmissionButLetsParticlesFinishUnlessCleared) {
    auto* p = Make({.rateOverTime = 60, .startLifetime = 10});
    Step(10);
    p->Stop();
    EXPECT_FALSE(p->IsPlaying());
    const std::size_t alive = p->Particles().size();
    EXPECT_GT(alive, 0u);
    Step(10);
    EXPECT_EQ(p->Particles().size(), alive);
    p->Clear();
    EXPECT_TRUE(p->Particles().empty());
    p->Play();
    EXPECT_TRUE(p->IsPlaying());
}

TEST_F(ParticleSystemTest, MaxParticlesCapsEmission) {
    auto* p = Make({.rateOverTime = 1000, .startLifetime = 10, .maxParticles = 20});
    Step(60);
    EXPECT_EQ(p->Particles().size(), 20u);
}

TEST_F(ParticleSystemTest, ParticlesMoveWithinTheConeAroundUpAndFeelGravity) {
    auto* p = Make(
        {.rateOverTime = 0, .burstCount = 50, .startLifetime = 10, .startSpeed = 2, .spreadAngle = 30, .gravity = 0});
    for (const auto& particle : p->Particles()) {
        const Vector3 dir = glm::normalize(particle.velocity);
        EXPECT_GE(dir.y, std::cos(glm::radians(30.f)) - 1e-4f);
        EXPECT_NEAR(glm::length(particle.velocity), 2.f, 1e-4f);
    }
    auto* falling = Make({.rateOverTime = 0, .burstCount = 1, .startLifetime = 10, .startSpeed = 0, .gravity = 10});
    StepSeconds(0.5f);
    EXPECT_NEAR(falling->Particles().front().velocity.y, -5.f, 0.2f);
}

// A straight-up particle stepped by hand, as the effect is meant to move it: speed first, then position.
struct Reference {
    Vector3 position{0};
    Vector3 velocity;
    void Step(float dt, float gravity) {
        velocity.y -= gravity * dt;
        position += velocity * dt;
    }
};

TEST_F(ParticleSystemTest, MotionReadRarelyIsExactlyMotionReadEveryStep) {
    // More steps than the effect logs between reads, uneven steps, and gravity changed midway.
    const ParticleSystem::Settings s{.loop = false,
                                     .rateOverTime = 0,
                                     .burstCount = 1,
                                     .startLifetime = 100,
                                     .startSpeed = 3,
                                     .spreadAngle = 0,
                                     .gravity = 4};
    auto* everyStep = Make(s);
    auto* rarely = Make(s);
    Reference expected{.velocity = {0, 3, 0}};
    for (int i = 0; i < 2500; ++i) {
        const float dt = (i % 3 == 0) ? 1.f / 60.f : 1.f / 144.f;
        if (i == 1200) everyStep->settings.gravity = rarely->settings.gravity = -1.5f;
        everyStep->Simulate(dt);
        rarely->Simulate(dt);
        expected.Step(dt, everyStep->settings.gravity);
        ASSERT_EQ(everyStep->Particles().front().position, expected.position) << "step " << i;
        if (i == 700) {
            EXPECT_EQ(rarely->Particles().front().velocity, expected.velocity);
        }
    }
    ASSERT_EQ(rarely->Particles().size(), 1u);
    EXPECT_EQ(rarely->Particles().front().position, expected.position);
    EXPECT_EQ(rarely->Particles().front().velocity, expected.velocity);
}

TEST_F(ParticleSystemTest, YoungerParticlesThatDieFirstLeaveTheOthersMovingRight) {
    auto* p = Make({.loop = false,
                    .playOnAwake = false,
                    .rateOverTime = 0,
                    .startLifetime = 1,
                    .startSpeed = 2,
                    .spreadAngle = 0,
                    .gravity = 3});
    p->Emit(3);
    p->settings.startLifetime = 0.25f;
    p->Emit(2);
    p->settings.startLifetime = 1;
    Reference expected{.velocity = {0, 2, 0}};
    for (int i = 0; i < 30; ++i) {  // half a second: the short-lived pair dies in between
        p->Simulate(1.f / 60.f);
        expected.Step(1.f / 60.f, 3);
        if (i == 10) p->Emit(1);  // born late: moves from its own birth only
    }
    const auto& alive = p->Particles();
    ASSERT_EQ(alive.size(), 4u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(alive[i].position, expected.position);
        EXPECT_FLOAT_EQ(alive[i].lifetime, 1.f);
    }
    EXPECT_LT(alive[3].position.y, expected.position.y);
    StepSeconds(1);
    EXPECT_TRUE(p->Particles().empty());
    EXPECT_FALSE(p->IsPlaying());
}

TEST_F(ParticleSystemTest, ColourAndSizeChangeOverLife) {
    auto* p = Make({.rateOverTime = 0,
                    .burstCount = 1,
                    .startLifetime = 1,
                    .startSize = 1,
                    .endSize = 0,
                    .startColor = {1, 0, 0, 1},
                    .endColor = {0, 0, 1, 0}});
    StepSeconds(0.5f);
    const auto& particle = p->Particles().front();
    const float t = particle.age / particle.lifetime;
    EXPECT_NEAR(p->SizeOf(particle), 1.f - t, 1e-5f);
    const Color c = p->ColorOf(particle);
    EXPECT_NEAR(c.r, 1.f - t, 1e-5f);
    EXPECT_NEAR(c.b, t, 1e-5f);
    EXPECT_NEAR(c.a, 1.f - t, 1e-5f);
}

TEST_F(ParticleSystemTest, ScaledTimeStopsWithTimeScaleZeroUnlessUnscaled) {
    auto* scaled = Make({.rateOverTime = 60, .startLifetime = 10});
    auto* unscaled = Make({.rateOverTime = 60, .startLifetime = 10, .unscaledTime = true});
    Time::SetTimeScale(0);
    Step(30);
    EXPECT_TRUE(scaled->Particles().empty());
    EXPECT_EQ(unscaled->Particles().size(), 30u);
}
}  // namespace
