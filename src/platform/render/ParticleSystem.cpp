#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/core/Lifecycle.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace Engine {
namespace {
constexpr std::size_t kMaxLoggedSteps = 1024;
}  // namespace

void ParticleSystem::Play() {
    Lifecycle::Wake(*this, Lifecycle::Pass::Frame);
    if (_state == State::Paused) {
        _state = State::Playing;
        return;
    }
    if (_state == State::Playing) return;
    _state = State::Playing;
    _cycleTime = 0;
    _emitDebt = 0;
    Spawn(settings.burstCount);
}

void ParticleSystem::Pause() {
    if (_state == State::Playing) _state = State::Paused;
}

void ParticleSystem::Stop() { _state = State::Stopped; }

void ParticleSystem::Clear() {
    _particles.clear();
    _head = 0;
    TrimSteps();
}

void ParticleSystem::Emit(int count) {
    if (count > 0) Lifecycle::Wake(*this, Lifecycle::Pass::Frame);
    Spawn(count);
}

void ParticleSystem::Spawn(int count) {
    for (int i = 0; i < count; ++i) Spawn();
}

void ParticleSystem::Spawn() {
    if (static_cast<int>(LiveCount()) >= settings.maxParticles) return;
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
    p.movedTo = _firstStep + _steps.size();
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

const std::vector<ParticleSystem::Particle>& ParticleSystem::Particles() const {
    Compact();
    CatchUp();
    return _particles;
}

void ParticleSystem::Compact() const {
    _particles.erase(_particles.begin(), _particles.begin() + static_cast<std::ptrdiff_t>(_head));
    _head = 0;
}

void ParticleSystem::CatchUp() const {
    const std::uint64_t end = _firstStep + _steps.size();
    for (std::size_t i = _head; i < _particles.size(); ++i) {
        Particle& p = _particles[i];
        for (std::uint64_t k = p.movedTo; k < end; ++k) {
            const Step& step = _steps[k - _firstStep];
            p.velocity.y -= step.fall;
            p.position += p.velocity * step.dt;
        }
        p.movedTo = end;
    }
    _steps.clear();
    _firstStep = end;
}

void ParticleSystem::TrimSteps() {
    if (LiveCount() == 0) {
        _firstStep += _steps.size();
        _steps.clear();
        return;
    }
    // The oldest particle has the most to replay; drop what lies before it once that is half the log.
    const auto unused = static_cast<std::size_t>(_particles[_head].movedTo - _firstStep);
    if (unused == 0 || unused < _steps.size() / 2) return;
    _steps.erase(_steps.begin(), _steps.begin() + static_cast<std::ptrdiff_t>(unused));
    _firstStep += unused;
}

void ParticleSystem::RemoveDead(std::size_t died) {
    const auto dead = [](const Particle& p) { return p.age >= p.lifetime; };
    for (; died > 0 && dead(_particles[_head]); --died) ++_head;
    if (died > 0)
        _particles.erase(
            std::remove_if(_particles.begin() + static_cast<std::ptrdiff_t>(_head), _particles.end(), dead),
            _particles.end());
    if (_head == _particles.size()) {
        _particles.clear();
        _head = 0;
    } else if (_head >= LiveCount()) {
        Compact();
    }
    TrimSteps();
}

void ParticleSystem::Simulate(float dt) {
    if (_state == State::Paused || dt <= 0) return;
    if (LiveCount() > 0) {
        std::size_t died = 0;
        for (std::size_t i = _head; i < _particles.size(); ++i) {
            Particle& p = _particles[i];
            p.age += dt;
            died += p.age >= p.lifetime ? 1 : 0;
        }
        _steps.push_back(Step{dt, settings.gravity * dt});
        // Long-lived particles nobody reads would keep a long log: catch up now and then instead.
        if (_steps.size() >= kMaxLoggedSteps) CatchUp();
        if (died > 0) RemoveDead(died);
    }
    if (_state != State::Playing) return;

    const float duration = std::max(settings.duration, 1e-3f);
    float remaining = dt;
    while (remaining > 0) {
        const float step = std::min(remaining, duration - _cycleTime);
        _emitDebt += step * std::max(settings.rateOverTime, 0.f);
        const int whole = static_cast<int>(_emitDebt);
        _emitDebt -= static_cast<float>(whole);
        Spawn(whole);
        _cycleTime += step;
        remaining -= step;
        if (_cycleTime < duration) break;
        if (!settings.loop) {
            // The cycle is over: playing until the last particle dies.
            _cycleTime = duration;
            if (LiveCount() == 0) _state = State::Stopped;
            return;
        }
        _cycleTime = 0;
        Spawn(settings.burstCount);
    }
}

void ParticleSystem::OnCreated() {
    _rng.Seed((static_cast<std::uint64_t>(Id().slot) << 32) ^ Id().generation ^ 0x2545F4914F6CDD1DULL);
    if (settings.playOnAwake) Play();
}

void ParticleSystem::OnFrame() {
    // Most effects sit idle (paused, or stopped with nothing left): they sleep through the frame
    // passes until played or emitting again.
    if (_state == State::Paused || (_state == State::Stopped && LiveCount() == 0)) {
        Lifecycle::Sleep(*this, Lifecycle::Pass::Frame);
        return;
    }
    Simulate(settings.unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
}

}  // namespace Engine
