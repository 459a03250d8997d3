/*
 * Keeps a sound's samples, given up front or made by a recipe on the first read and then cached.
 * The sample count is fixed at construction either way, so length and count never need the recipe
 * to run.
 */
#include "platform/audio/AudioClip.h"

#include "platform/core/Errors.h"

namespace Engine {

// The count is read before the samples are moved away, because _sampleCount is declared before
// _samples.
AudioClip::AudioClip(std::string name, int frequency, std::vector<float> samples)
    : Asset(std::move(name)),
      _frequency(frequency),
      _sampleCount(samples.size()),
      _samples(std::make_shared<const std::vector<float>>(std::move(samples))) {
    if (frequency <= 0) throw ArgumentError("an audio clip needs a positive sample rate");
}

AudioClip::AudioClip(std::string name, int frequency, std::size_t sampleCount, Recipe recipe)
    : Asset(std::move(name)), _frequency(frequency), _sampleCount(sampleCount), _recipe(std::move(recipe)) {
    if (frequency <= 0) throw ArgumentError("an audio clip needs a positive sample rate");
    if (!_recipe) throw ArgumentError("an audio clip without samples needs a recipe for them");
}

const std::vector<float>& AudioClip::Samples() const {
    if (!_samples) {
        // If this throws, _samples stays null and the next call runs the recipe again.
        SampleBuffer made = _recipe();
        // A recipe that breaks its promise would move the clip's end under a playing source.
        if (!made || made->size() != _sampleCount)
            throw GeneralError("audio clip '" + Name() + "': its recipe made a different number of samples");
        _samples = std::move(made);
    }
    return *_samples;
}

// 66150 samples at 44100 per second give 1.5.
float AudioClip::Length() const { return static_cast<float>(static_cast<double>(_sampleCount) / _frequency); }

}  // namespace Engine
