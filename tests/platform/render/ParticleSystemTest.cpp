/*
 * Drives particle effects through world frames, or through Simulate directly, and checks how many
 * particles live, how they move and when the effect counts as playing. Settings go in before the
 * object is activated, because activation may start the effect. Several tests compare an effect
 * that is read after each step with one that is read rarely: reading the particle list must give
 * the same result, to the last bit, however many steps went by unread. The later tests cover idle
 * effects, which sit out the frame walk until something wakes them.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {
class ParticleSystemTest : public Testing::TestWorld {
protected:
    // Builds the effect on an inactive object so that the settings are in place before it wakes.
    // Added to an active object, the component could start playing with its default settings and
    // miss the burst asked for.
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
    // 30 steps of 1/60 s at 10 per second add 5 particles to the 5 of the burst; the lifetime of
    // 10 s keeps them all.
    Step(30, 1.f / 60.f);  // half a second at 10 per second
    EXPECT_EQ(p->Particles().size(), 10u);
}

TEST_F(ParticleSystemTest, WithoutPlayOnAwakeNothingHappensUntilPlay) {
    auto* p = Make({.playOnAwake = false, .rateOverTime = 100});
    Step(10);
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_TRUE(p->Particles().empty());
    p->Play();
    // The steps before Play must leave no emission debt: 6 default steps make a tenth of a second,
    // which at 100 per second is exactly 10 particles.
    Step(6);
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_EQ(p->Particles().size(), 10u);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    auto* p = Make({.loop = false, .rateOverTime = 0, .burstCount = 3, .startLifetime = 0.5f});
    // 29 steps end at 0.483 s, just short of the lifetime, and 31 end at 0.517 s, just past it.
    // Step 30 is not checked because its summed time may round to either side of 0.5.
    Step(29, 1.f / 60.f);
    EXPECT_EQ(p->Particles().size(), 3u);
    Step(2, 1.f / 60.f);
    EXPECT_TRUE(p->Particles().empty());
}

TEST_F(ParticleSystemTest, ANonLoopingEffectPlaysUntilItsLastParticleDies) {
    auto* p = Make({.duration = 0.5f, .loop = false, .rateOverTime = 0, .burstCount = 1, .startLifetime = 1.f});
    // 0.75 s lies between the end of the cycle at 0.5 s and the particle's death at 1 s; the next
    // half second passes both.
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
    // Held by value, since the list is read again after the pause and the old state has to survive
    // for the comparison.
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
    // One second would emit 1000 particles without the cap, and none of the 20 dies in time to
    // make room.
    Step(60);
    EXPECT_EQ(p->Particles().size(), 20u);
}

TEST_F(ParticleSystemTest, ParticlesMoveWithinTheConeAroundUpAndFeelGravity) {
    auto* p = Make(
        {.rateOverTime = 0, .burstCount = 50, .startLifetime = 10, .startSpeed = 2, .spreadAngle = 30, .gravity = 0});
    for (const auto& particle : p->Particles()) {
        const Vector3 dir = glm::normalize(particle.velocity);
        // The y part of a unit direction is the cosine of its angle to up, so 30 degrees gives a
        // floor of about 0.866. No step has run yet, hence these are the starting velocities.
        EXPECT_GE(dir.y, std::cos(glm::radians(30.f)) - 1e-4f);
        EXPECT_NEAR(glm::length(particle.velocity), 2.f, 1e-4f);
    }
    auto* falling = Make({.rateOverTime = 0, .burstCount = 1, .startLifetime = 10, .startSpeed = 0, .gravity = 10});
    StepSeconds(0.5f);
    // 10 units per second squared for half a second gives -5; the tolerance leaves room for one
    // step of 1/60 s more or less, worth 0.167.
    EXPECT_NEAR(falling->Particles().front().velocity.y, -5.f, 0.2f);
}

// A straight-up particle stepped by hand, as the effect is meant to move it: speed first, then position.
struct Reference {
    Vector3 position{0};
    Vector3 velocity;
    // The order matters for the exact comparisons. From speed 3 with gravity 4, a step of 0.5 s
    // gives speed 1 and a rise of 0.5; moving first would give a rise of 1.5.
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
        // Both effects change gravity before the step is simulated, so step 1200 is the first to
        // use it. The rarely read effect has not been read since step 700, and the steps in
        // between must still count with the old gravity of 4.
        if (i == 1200) everyStep->settings.gravity = rarely->settings.gravity = -1.5f;
        everyStep->Simulate(dt);
        rarely->Simulate(dt);
        expected.Step(dt, everyStep->settings.gravity);
        ASSERT_EQ(everyStep->Particles().front().position, expected.position) << "step " << i;
        // One read in mid-run: catching up here must not disturb the steps that follow.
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
    // The lifetime is taken from the settings at the moment of emission, so changing it here
    // leaves the first three particles at 1 s.
    p->settings.startLifetime = 0.25f;
    p->Emit(2);
    p->settings.startLifetime = 1;
    Reference expected{.velocity = {0, 2, 0}};
    for (int i = 0; i < 30; ++i) {  // half a second: the short-lived pair dies in between
        p->Simulate(1.f / 60.f);
        expected.Step(1.f / 60.f, 3);
        // Emitted after step 10 was simulated, so it lives through the 19 steps from 11 to 29,
        // against 30 for the first three. Their upward speed is still positive at the end (2 - 3 *
        // 0.5 = 0.5), so fewer steps mean a lower height.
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

namespace {
/// Plays its effect from its frame hook in the given frame.
class PlayInFrame final : public Component {
    ENGINE_COMPONENT(PlayInFrame)
public:
    // Empty until a case picks this hook to do the waking, which keeps the other hook silent.
    Ref<ParticleSystem> effect;
    int frame = 0;
    void OnFrame() override {
        if (Time::FrameCount() == frame && effect) effect->Play();
    }
};

/// The age of a particle that lived through `frames` frames of `dt`, added up as the effect does.
float Aged(int frames, float dt) {
    // Repeated addition rounds differently from frames * dt, and the caller compares for equality.
    float age = 0;
    for (int i = 0; i < frames; ++i) age += dt;
    return age;
}
}  // namespace

// An idle effect (stopped with nothing left, or paused) sits out the frame passes; woken, it runs
// on as if it had been visited all along: from the frame it is played in when a frame hook that
// comes before it in the walk plays it, from the next one otherwise.
TEST_F(ParticleSystemTest, AnIdleEffectWokenAgainRunsFromTheFrameItIsWokenIn) {
    constexpr float kDt = 1.f / 60.f;
    enum class Idle { Finished, Paused };
    enum class Wake { Play, Emit, HookBefore, HookAfter };
    struct Case {
        const char* name;
        Idle idle;
        Wake wake;
        std::size_t count;  // particles after the three frames that follow the wake
        // Counted from birth: a particle paused after 4 frames and resumed for 3 has 7, since the
        // idle frames add nothing. A hook that comes after the effect in the walk loses the wake
        // frame, so its cases get one less.
        int aged;           // frames the newest particle lived through
    };
    const Case cases[] = {
        {"finished, played", Idle::Finished, Wake::Play, 2, 3},
        {"finished, emitting", Idle::Finished, Wake::Emit, 3, 3},
        {"finished, played by a hook before it", Idle::Finished, Wake::HookBefore, 2, 3},
        {"finished, played by a hook after it", Idle::Finished, Wake::HookAfter, 2, 2},
        {"paused, played", Idle::Paused, Wake::Play, 2, 4 + 3},
        {"paused, played by a hook before it", Idle::Paused, Wake::HookBefore, 2, 4 + 3},
        {"paused, played by a hook after it", Idle::Paused, Wake::HookAfter, 2, 4 + 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime::Reset();
        // The creation order fixes the walk order that the cases rely on: this hook, the effect,
        // then the other hook.
        auto* before = GameObject::Create("Before")->AddComponent<PlayInFrame>();
        const bool finished = c.idle == Idle::Finished;
        // The cycle lasts 3 frames. A lifetime of 0.1 s ends within the 10 frames of the finished
        // case, one of 10 s outlasts the whole paused case.
        auto* p = Make({.duration = 0.05f,
                        .loop = false,
                        .rateOverTime = 0,
                        .burstCount = 2,
                        .startLifetime = finished ? 0.1f : 10.f});
        auto* after = GameObject::Create("After")->AddComponent<PlayInFrame>();
        if (finished) {
            Step(10, kDt);
            ASSERT_TRUE(p->Particles().empty());
            ASSERT_FALSE(p->IsPlaying());
        } else {
            Step(4, kDt);
            p->Pause();
        }
        Step(20, kDt);  // idle
        ASSERT_EQ(p->Particles().size(), 2u * (finished ? 0 : 1));
        // The frame number that the first of the three following frames will carry, so a hook
        // plays the effect inside that frame.
        const int next = Time::FrameCount() + 1;
        switch (c.wake) {
            case Wake::Play: p->Play(); break;
            case Wake::Emit: p->Emit(3); break;
            case Wake::HookBefore: before->effect = p, before->frame = next; break;
            case Wake::HookAfter: after->effect = p, after->frame = next; break;
        }
        Step(3, kDt);
        const auto& particles = p->Particles();
        ASSERT_EQ(particles.size(), c.count);
        EXPECT_EQ(particles.back().age, Aged(c.aged, kDt));
    }
}

// Two like effects, one read after every frame (its lists close up at once), one read only at the
// end. Straight up with no gravity, every particle's height is its speed times its age, and
// particles are listed oldest first. With one lifetime the oldest die first; with two the young
// die before the old, so the lists close up in the middle as well as at the front. Both across
// the states an effect goes through.
TEST_F(ParticleSystemTest, EveryParticleKeepsItsOwnAgeAndMotionThroughStopPlayAndIdleFrames) {
    constexpr float kDt = 1.f / 60.f;
    constexpr float kSpeed = 2.f;
    enum class Then { StopAndPlay, StopClearAndPlay, PauseAndPlay, DieOutThenEmit };
    struct Case {
        const char* name;
        Then then;
    };
    const Case cases[] = {
        {"stopped and played again", Then::StopAndPlay},
        {"stopped, cleared and played again", Then::StopClearAndPlay},
        {"paused and played again", Then::PauseAndPlay},
        {"died out, idle, then emitting", Then::DieOutThenEmit},
    };
    const ParticleSystem::Settings settings{.duration = 1,
                                            .rateOverTime = 12,
                                            .burstCount = 4,
                                            .startLifetime = 0.5f,
                                            .startSpeed = kSpeed,
                                            .spreadAngle = 0};
    for (const bool twoLifetimes : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (twoLifetimes ? ", two lifetimes" : ", one lifetime"));
            Runtime::Reset();
            ParticleSystem* effects[] = {Make(settings), Make(settings)};
            ParticleSystem* watched = effects[0];
            ParticleSystem* unread = effects[1];
            // The discarded read is the point: it makes this effect bring its list up to date
            // after each frame, while the other one goes on unread.
            auto frames = [&](int count) {
                for (int i = 0; i < count; ++i) {
                    Step(1, kDt);
                    watched->Particles();
                }
            };
            auto both = [&](auto&& change) {
                for (ParticleSystem* e : effects) change(*e);
            };
            // Born every fifth frame; with two lifetimes, long-lived and short-lived in turn.
            for (int i = 0; i < 30; ++i) {
                // Frames 0 to 4 are long-lived, 5 to 9 short-lived and so on, in blocks matching
                // the gap of 5 frames between births at 12 per second. A short life lasts about 12
                // frames and a long one about 30, so a younger particle can die first.
                const bool shortLived = twoLifetimes && (i / 5) % 2 != 0;
                both([&](ParticleSystem& e) { e.settings.startLifetime = shortLived ? 0.2f : 0.5f; });
                frames(1);
            }
            both([](ParticleSystem& e) { e.settings.startLifetime = 0.5f; });
            switch (c.then) {
                case Then::StopAndPlay:
                    both([](ParticleSystem& e) { e.Stop(); });
                    frames(12);  // the old ones die meanwhile
                    both([](ParticleSystem& e) { e.Play(); });
                    frames(6);
                    break;
                case Then::StopClearAndPlay:
                    both([](ParticleSystem& e) { e.Stop(), e.Clear(); });
                    frames(3);
                    both([](ParticleSystem& e) { e.Play(); });
                    frames(3);
                    break;
                case Then::PauseAndPlay:
                    both([](ParticleSystem& e) { e.Pause(); });
                    frames(20);  // frozen: nothing ages, nothing dies
                    both([](ParticleSystem& e) { e.Play(); });
                    frames(1);
                    break;
                case Then::DieOutThenEmit:
                    both([](ParticleSystem& e) { e.Stop(); });
                    // 60 frames are twice the longest lifetime of 0.5 s, so nothing is left and
                    // the effect falls idle.
                    frames(60);
                    ASSERT_TRUE(watched->Particles().empty());
                    frames(20);  // asleep
                    both([](ParticleSystem& e) { e.Emit(3); });
                    frames(5);
                    break;
            }
            const auto expected = watched->Particles();
            // First read of this effect in the case, covering its whole history at once.
            const auto& particles = unread->Particles();
            ASSERT_EQ(particles.size(), expected.size());
            ASSERT_FALSE(particles.empty());
            for (std::size_t i = 0; i < particles.size(); ++i) {
                const auto& particle = particles[i];
                EXPECT_EQ(particle.position, expected[i].position) << i;
                EXPECT_EQ(particle.velocity, expected[i].velocity) << i;
                EXPECT_EQ(particle.age, expected[i].age) << i;
                EXPECT_EQ(particle.lifetime, expected[i].lifetime) << i;
                EXPECT_GT(particle.age, 0.f) << i;
                EXPECT_LT(particle.age, particle.lifetime) << i;
                EXPECT_NEAR(particle.position.y, kSpeed * particle.age, 1e-4f) << i;
                if (i > 0) {
                    // Equal ages are allowed because the particles of a burst are born together.
                    EXPECT_GE(particles[i - 1].age, particle.age) << i;
                }
            }
        }
}
