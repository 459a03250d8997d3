#pragma once
// A particle effect: emits particles from its object's position along its up axis (spread in a
// cone), moves them with their speed and gravity, and fades their colour and size over their
// life. Drawn as camera-facing quads. Simulated in the frame hooks (scaled time unless the
// settings ask for real time), headless too, so IsPlaying means the same in every host.
//
// States: playing (emitting, or waiting for its particles to die out after a non-looping cycle),
// paused (frozen, particles kept), stopped (no emission; the remaining particles finish their
// life unless cleared).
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

    const std::vector<Particle>& Particles() const { return _particles; }
    /// Size and colour of a particle at its age.
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;

    /// Advances the effect by `dt` seconds (the frame hook calls it with the frame's time).
    void Simulate(float dt);

    void OnCreated() override;
    void OnFrame() override;

private:
    enum class State { Stopped, Playing, Paused };
    void Spawn();

    State _state = State::Stopped;
    float _cycleTime = 0;
    float _emitDebt = 0;
    std::vector<Particle> _particles;
    Rng _rng;  // its own generator: effects never disturb the game's random sequence
};

}  // namespace Engine
