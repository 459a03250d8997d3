#pragma once
// A particle effect: emits particles from its object's position along its up axis (spread in a
// cone), moves them with their speed and gravity, and fades their colour and size over their
// life. Drawn as camera-facing quads. Simulated in the frame hooks (scaled time unless the
// settings ask for real time), headless too, so IsPlaying means the same in every host. Ages are
// kept at every step (they decide when particles die), in an array of their own so that a step
// reads four bytes a particle; while every live particle has the same lifetime (the common case)
// the oldest die first, and only the oldest ones' ages are compared with it. Motion is brought up
// to date only when the particles are read, by replaying the steps logged since, so an effect
// nothing draws pays for its ages alone and one that is drawn moves exactly as if stepped every
// frame. An idle effect (paused, or stopped with no particle left) sleeps through the frame
// passes until it plays or emits again.
//
// States: playing (emitting, or waiting for its particles to die out after a non-looping cycle),
// paused (frozen, particles kept), stopped (no emission; the remaining particles finish their
// life unless cleared).
#include <cstdint>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace Engine {

class ParticleSystem final : public Component {
    ENGINE_COMPONENT(ParticleSystem)
public:
    struct Settings {
        float duration = 1.f;  // seconds of one emission cycle
        bool loop = true;
        bool playOnAwake = true;
        float rateOverTime = 10.f;  // particles per second while a cycle runs
        int burstCount = 0;         // particles emitted at once when a cycle starts
        float startLifetime = 1.f;
        float startSpeed = 2.f;
        float spreadAngle = 25.f;  // half angle of the emission cone, degrees
        float startSize = 0.3f;
        float endSize = 0.1f;  // size at the end of a particle's life
        Color startColor{1, 1, 1, 1};
        Color endColor{1, 1, 1, 0};  // colour at the end of a particle's life
        float gravity = 0.f;         // downward acceleration, m/s^2
        int maxParticles = 256;
        bool unscaledTime = false;
    };
    struct Particle {
        Vector3 position{0};
        Vector3 velocity{0};
        float age = 0;
        float lifetime = 1;
    };

    Settings settings;

    /// Starts emitting (a fresh cycle), or resumes when paused.
    void Play();
    /// Freezes the effect where it is.
    void Pause();
    /// Ends emission; the particles alive finish their life.
    void Stop();
    /// Removes every particle at once (the state stays as it is).
    void Clear();
    bool IsPlaying() const { return _state == State::Playing; }
    bool IsPaused() const { return _state == State::Paused; }
    /// Emits `count` particles now, whatever the state.
    void Emit(int count);

    /// The live particles, oldest first, their motion up to date.
    const std::vector<Particle>& Particles() const;
    /// Size and colour of a particle at its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    /// Advances the effect by `dt` seconds (the frame hook calls it with the frame's time).
    void Simulate(float dt);

    void OnCreated() override;
    void OnFrame() override;

private:
    enum class State { Stopped, Playing, Paused };
    /// One logged step: its length and the fall of the speed over it.
    struct Step {
        float dt;
        float fall;
    };
    /// The part of a particle brought up to date only when the particles are read.
    struct Motion {
        Vector3 position;
        Vector3 velocity;
        std::uint64_t movedTo;  // the effect's step count the motion has been brought up to
    };
    /// Emits from the frame hook, which is awake already.
    void Spawn(int count);
    /// Moves every particle through the steps logged since it was last moved; empties the log.
    void CatchUp() const;
    /// Drops the logged steps no live particle still has to replay.
    void TrimSteps();
    /// Removes the `died` particles whose age has reached their lifetime.
    void RemoveDead(std::size_t died);
    /// Ages the particles by `dt`; returns how many died.
    std::size_t Age(float dt);
    /// Frees the dead leading run for good.
    void Compact() const;
    std::size_t LiveCount() const { return _ages.size() - _head; }
    bool Dead(std::size_t i) const { return _ages[i] >= _lifetimes[i]; }

    // What every step reads comes first.
    State _state = State::Stopped;
    float _cycleTime = 0;
    float _emitDebt = 0;
    bool _oneLifetime = true;  // every live particle has the lifetime _lifetime
    float _lifetime = 0;
    // One particle per index in all three arrays. Particles die mostly oldest first: the dead
    // leading run, up to _head, is only skipped and freed once it is as long as the live part, or
    // when the particles are read.
    mutable std::size_t _head = 0;
    mutable std::vector<float> _ages;
    mutable std::vector<Step> _steps;  // logged steps, the first being step number _firstStep
    mutable std::uint64_t _firstStep = 0;
    mutable std::vector<float> _lifetimes;
    mutable std::vector<Motion> _motions;
    Rng _rng;                             // its own generator: effects never disturb the game's random sequence
    mutable std::vector<Particle> _read;  // what Particles() hands out
};

}  // namespace Engine
