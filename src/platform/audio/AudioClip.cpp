#include "platform/audio/AudioClip.h"

#include "platform/core/Errors.h"

namespace Engine {

AudioClip::AudioClip(std::string name, int frequency, std::vector<float> samples)
    : Asset(std::move(name)), _frequency(frequency), _samples(std::move(samples)) {
    if (frequency <= 0) throw ArgumentError("an audio clip needs a positive sample rate");
}

float AudioClip::Length() const { return static_cast<float>(static_cast<double>(_samples.size()) / _frequency); }

}  // namespace Engine
