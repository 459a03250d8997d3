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
// Dropping the steps nobody replays only bounds the log: a shorter one is left as it is.
constexpr std::size_t kTrimmedLog = 64;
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
    _ages.clear();
    _lifetimes.clear();
    _motions.clear();
    _head = 0;
    TrimSteps();
}

void ParticleSystem::Emit(int count) {
    if (count > 0) Lifecycle::Wake(*this, Lifecycle::Pass::Frame);
    Spawn(count);
}

void ParticleSystem::Spawn(int count) {
    const auto room = static_cast<std::size_t>(std::max(settings.maxParticles, 0));
    if (count <= 0 || LiveCount() >= room) return;
    count = static_cast<int>(std::min(static_cast<std::size_t>(count), room - LiveCount()));
    // A direction inside the cone around the up axis, uniform over the cap's area.
    const float cosMax = std::cos(glm::radians(std::clamp(settings.spreadAngle, 0.f, 180.f)));
    const Vector3 origin = GetTransform().Position();
    const Quaternion rotation = GetTransform().Rotation();
    const float lifetime = std::max(settings.startLifetime, 1e-3f);
    if (LiveCount() == 0) {
        _oneLifetime = true;
        _lifetime = lifetime;
    } else if (lifetime != _lifetime) {
        _oneLifetime = false;  // the young may die first, until the effect is empty again
    }
    const std::uint64_t now = _firstStep + _steps.size();
    for (int i = 0; i < count; ++i) {
        const float cosTheta = 1.f - _rng.Value() * (1.f - cosMax);
        const float sinTheta = std::sqrt(std::max(0.f, 1.f - cosTheta * cosTheta));
        const float phi = _rng.Value() * 2.f * std::numbers::pi_v<float>;
        const Vector3 local{sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi)};
        _ages.push_back(0);
        _lifetimes.push_back(lifetime);
        _motions.push_back(Motion{origin, rotation * local * settings.startSpeed, now});
    }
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
    _read.resize(_ages.size());
    for (std::size_t i = 0; i < _ages.size(); ++i)
        _read[i] = Particle{_motions[i].position, _motions[i].velocity, _ages[i], _lifetimes[i]};
    return _read;
}

void ParticleSystem::Compact() const {
    const auto dead = static_cast<std::ptrdiff_t>(_head);
    _ages.erase(_ages.begin(), _ages.begin() + dead);
    _lifetimes.erase(_lifetimes.begin(), _lifetimes.begin() + dead);
    _motions.erase(_motions.begin(), _motions.begin() + dead);
    _head = 0;
}

void ParticleSystem::CatchUp() const {
    const std::uint64_t end = _firstStep + _steps.size();
    for (std::size_t i = _head; i < _motions.size(); ++i) {
        Motion& m = _motions[i];
        for (std::uint64_t k = m.movedTo; k < end; ++k) {
            const Step& step = _steps[k - _firstStep];
            m.velocity.y -= step.fall;
            m.position += m.velocity * step.dt;
        }
        m.movedTo = end;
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
    const auto unused = static_cast<std::size_t>(_motions[_head].movedTo - _firstStep);
    if (unused == 0 || unused < _steps.size() / 2) return;
    _steps.erase(_steps.begin(), _steps.begin() + static_cast<std::ptrdiff_t>(unused));
    _firstStep += unused;
}

void ParticleSystem::RemoveDead(std::size_t died) {
    if (_oneLifetime) {
        _head += died;  // the dead are a leading run
        died = 0;
    }
    for (; died > 0 && Dead(_head); --died) ++_head;
    if (died > 0) {
        // Keeps the order of the survivors, in every array alike.
        std::size_t kept = _head;
        for (std::size_t i = _head; i < _ages.size(); ++i) {
            if (Dead(i)) continue;
            if (i != kept) {
                _ages[kept] = _ages[i];
                _lifetimes[kept] = _lifetimes[i];
                _motions[kept] = _motions[i];
            }
            ++kept;
        }
        _ages.resize(kept);
        _lifetimes.resize(kept);
        _motions.resize(kept);
    }
    if (_head == _ages.size()) {
        Clear();
        return;
    }
    if (_head >= LiveCount()) Compact();
    if (_steps.size() >= kTrimmedLog) TrimSteps();
}

std::size_t ParticleSystem::Age(float dt) {
    float* ages = _ages.data();
    const std::size_t end = _ages.size();
    for (std::size_t i = _head; i < end; ++i) ages[i] += dt;
    std::size_t i = _head;
    if (_oneLifetime) {
        // An older particle's age is never below a younger one's (the same steps, added in the same
        // order, onto a larger sum), so with one lifetime the dead are a leading run.
        while (i < end && ages[i] >= _lifetime) ++i;
        return i - _head;
    }
    std::uint32_t died = 0;  // at most maxParticles
    const float* lifetimes = _lifetimes.data();
    for (; i < end; ++i) died += ages[i] >= lifetimes[i] ? 1 : 0;
    return died;
}

void ParticleSystem::Simulate(float dt) {
    if (_state == State::Paused || dt <= 0) return;
    if (LiveCount() > 0) {
        const std::size_t died = Age(dt);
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
        if (whole > 0) Spawn(whole);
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
