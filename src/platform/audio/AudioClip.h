#pragma once
// A sound: mono float samples in -1..1 at a fixed sample rate, with a name. A clip may be made
// from a sample count and a recipe instead of samples: its length is known at once, and the
// samples are worked out the first time someone reads them (the mixer, when there is a device),
// so a run that is never heard never pays for them.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace Engine {

class AudioClip final : public Asset {
public:
    using SampleBuffer = std::shared_ptr<const std::vector<float>>;
    /// Makes the samples; must return exactly the promised count.
    using Recipe = std::function<SampleBuffer()>;

    AudioClip(std::string name, int frequency, std::vector<float> samples);
    AudioClip(std::string name, int frequency, std::size_t sampleCount, Recipe recipe);

    /// Samples per second.
    int Frequency() const { return _frequency; }
    std::size_t SampleCount() const { return _sampleCount; }
    const std::vector<float>& Samples() const;
    /// Seconds.
    float Length() const;

private:
    int _frequency;
    std::size_t _sampleCount;
    Recipe _recipe;
    mutable SampleBuffer _samples;
};

}  // namespace Engine
