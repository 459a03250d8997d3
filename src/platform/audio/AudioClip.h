#pragma once
// A sound: mono float samples in -1..1 at a fixed sample rate, with a name.
#include <string>
#include <vector>

#include "platform/core/Asset.h"

namespace Engine {

class AudioClip final : public Asset {
public:
    AudioClip(std::string name, int frequency, std::vector<float> samples);

    /// Samples per second.
    int Frequency() const { return _frequency; }
    const std::vector<float>& Samples() const { return _samples; }
    /// Seconds.
    float Length() const;

private:
    int _frequency;
    std::vector<float> _samples;
};

}  // namespace Engine
