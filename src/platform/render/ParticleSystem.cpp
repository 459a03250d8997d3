#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Engine {

void ParticleSystem::Play() {
    if (_state == State::Paused) {
        _state = State::Playing;
        return;
    }
    if (_state == State::Playing) return;
    _state = State::Playing;
    _cycleTime = 0;
    _emitDebt = 0;
    Emit(settings.burstCount);
}

void ParticleSystem::Pause() {
    if (_state == State::Playing) _state = State::Paused;
}

void ParticleSystem::Stop() { _state = State::Stopped; }

void ParticleSystem::Clear() { _particles.clear(); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(_particles.size()) >= settings.maxParticles) return;
    // A direction inside the cone around the up axis, uniform over the cap's area.
    const float cosMax = std::cos(glm::radians(std::clamp(settings.spreadAngle, 0.f, 180.f)));
    const float cosTheta = 1.f - _rng.Value() * (1.f - cosMax);
    const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
    const float phi = _rng.Value() * 2.f * std::numbers::pi_v<float>;
    const Vector3 local{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
    Particle p;
    p.position = GetTransform().Position();
    p.velocity = GetTransform().Rotation() * local * settings.startSpeed;
    p.lifetime = std::max(settings.startLifetime, 1e-3f);
    _particles.push_back(p);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    return Math::Lerp(settings.startSize, settings.endSize, Math::Clamp01(p.age / p.lifetime));
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float t = Math::Clamp01(p.age / p.lifetime);
    const Color& a = settings.startColor;
    const Color& b = settings.endColor;
    return Color{Math::Lerp(a.r, b.r, t), Math::Lerp(a.g, b.g, t), Math::Lerp(a.b, b.b, t), Math::Lerp(a.a, b.a, t)};
}

void ParticleSystem::Simulate(float dt) {
    if (_state == State::Paused || dt <= 0) return;
    for (Particle& p : _particles) {
        p.age += dt;
        p.velocity.y -= settings.gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (_state != State::Playing) return;

    const float duration = std::max(settings.duration, 1e-3f);
    float remaining = dt;
    while (remaining > 0) {
        const float step = std::min(remaining, duration - _cycleTime);
        _emitDebt += step * std::max(settings.rateOverTime, 0.f);
        const int whole = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(whole);
        Emit(whole);
        _cycleTime += step;
        remaining -= step;
        if (_cycleTime < duration) break;
        if (!settings.loop) {
            // The cycle is over: playing until the last particle dies.
            _cycleTime = duration;
            if (_particles.empty()) _state = State::Stopped;
            return;
        }
        _cycleTime = 0;
        Emit(settings.burstCount);
    }
}

void ParticleSystem::OnCreated() {
    _rng.Seed((static_cast<std::uint64_t>(Id().slot) << 32) ^ Id().generation ^ 0x2545F4914F6CDD1DULL);
    if (settings.playOnAwake) Play();
}

void ParticleSystem::OnFrame() { Simulate(settings.unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime()); }

}  // namespace Engine
