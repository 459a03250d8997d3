/*
 * Declares what callers such as AudioNameButton use, in three groups: single sources, the one
 * music track, and the sounds. The source calls work on a source the caller holds, while the sound
 * calls find theirs by clip or take all that are listed. Default arguments are declared here
 * alone; the overrides in AudioController have none, so the defaults apply just to calls made
 * through this interface.
 */
#pragma once
// The sound service. Operations come in pairs taking a clip or a clip's name; a source is found by
// a clip when it plays that clip, by a name when its clip has exactly that name. Every `delayFade`
// is a fade duration in seconds; a fade handle is that of the volume fade started, or empty.
#include <string_view>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/tween/TweenHandle.h"

namespace Lumeno {

class IAudioController {
public:
    using AudioClip = Engine::AudioClip;
    using AudioSource = Engine::AudioSource;
    using TweenHandle = Engine::TweenHandle;

    virtual ~IAudioController() = default;

    // Sources.
    virtual AudioSource* CreateSource(Engine::GameObject& hostObject) = 0;
    // Destroys the source in either case; the result says only whether it was listed.
    virtual bool RemoveSource(AudioSource* soundSource) = 0;
    // The index is a position in the list of sound sources and shifts when an earlier source is
    // removed.
    virtual void RemoveSourceAt(int index) = 0;
    virtual AudioSource* FindSource(std::string_view soundClipName) = 0;
    virtual AudioSource* FindSource(AudioClip* clip) = 0;
    // Completes the fades already running on the source before starting its own. The fade's end
    // value is limited to 0 to 1.
    virtual TweenHandle SetVolumeSource(AudioSource* soundSource, float volume, float delayFade) = 0;
    // Returns the clip's length, or 0 for a missing clip; a missing source with a valid clip
    // throws.
    virtual float PlaySource(std::string_view soundClipName, AudioSource* soundSource, float delayFade = 0,
                             float volume = 1, bool loop = false) = 0;
    virtual float PlaySource(AudioClip* soundClip, AudioSource* soundSource, float delayFade = 0, float volume = 1,
                             bool loop = false) = 0;
    virtual void PauseSource(AudioSource* soundSource, float delayFade = 0) = 0;
    virtual void UnPauseSource(AudioSource* soundSource, float delayFade = 0, bool loop = false) = 0;
    // Ends by destroying the source, so a pointer to it must not be used after the fade.
    virtual void StopSource(AudioSource* soundSource, float delayFade = 0) = 0;

    // Music.
    virtual void PlayMusic(AudioClip* soundClip, float delayFade = 0) = 0;
    virtual void PlayMusic(std::string_view soundClipName, float delayFade = 0) = 0;
    // Starts the clip from the beginning unless it is the paused track.
    virtual void PlayOrUnPauseMusic(AudioClip* soundClip, float delayFade = 0) = 0;
    virtual void PlayOrUnPauseMusic(std::string_view soundClipName, float delayFade = 0) = 0;
    virtual void PlayMusicIfNotPlaying(AudioClip* soundClip, float delayFade = 0) = 0;
    /// The clip's length when it starts, 0 when the music already plays it.
    virtual float PlayMusicIfNotPlaying(std::string_view soundClipName, float delayFade = 0) = 0;
    virtual void PauseMusic(float delayFade = 0) = 0;
    virtual void UnPauseMusic(float delayFade = 0) = 0;
    virtual void StopMusic(float delayFade = 0) = 0;
    virtual AudioClip* GetMusicClip() = 0;
    virtual bool IsMusicClip(AudioClip* soundClip) = 0;
    virtual bool IsMusicClip(std::string_view soundClipName) = 0;
    virtual bool IsMusicPaused() = 0;
    virtual bool IsMusicPaused(AudioClip* soundClip) = 0;
    virtual bool IsMusicPaused(std::string_view soundClipName) = 0;
    virtual bool IsMusicPlaying() = 0;
    virtual bool IsMusicPlaying(AudioClip* soundClip) = 0;
    virtual bool IsMusicPlaying(std::string_view soundClipName) = 0;
    // Unlike SetVolume, this also hands the new value to the data service as the saved volume.
    virtual TweenHandle SetMusicVolume(float volume, float delayFade = 0) = 0;
    virtual float GetMusicVolume() = 0;
    virtual float GetMusicSourceVolume() = 0;

    // Sounds.
    virtual float Play(AudioClip* soundClip, float delayFade = 0, bool loop = false) = 0;
    virtual float Play(std::string_view soundClipName, float delayFade = 0, bool loop = false) = 0;
    virtual void PlayOrUnPause(AudioClip* soundClip, float delayFade = 0, bool loop = false) = 0;
    virtual void PlayOrUnPause(std::string_view soundClipName, float delayFade = 0, bool loop = false) = 0;
    // Asks only the oldest source with the clip whether it is playing.
    virtual void PlayIfNotPlaying(AudioClip* soundClip, float delayFade = 0, bool loop = false) = 0;
    virtual void PlayIfNotPlaying(std::string_view soundClipName, float delayFade = 0, bool loop = false) = 0;
    virtual void Pause(float delayFade = 0) = 0;
    // The one-clip overloads of Pause, UnPause and Stop have no default fade, so that a call like
    // Pause(0) means all sounds: with a default, the literal 0 would fit the clip pointer equally
    // well and the call would be ambiguous. They return false when no listed source has the clip.
    virtual bool Pause(AudioClip* soundClip, float delayFade) = 0;
    virtual bool Pause(std::string_view soundClipName, float delayFade) = 0;
    virtual void UnPause(float delayFade = 0, bool loop = false) = 0;
    virtual bool UnPause(AudioClip* clip, float delayFade, bool loop = false) = 0;
    virtual bool UnPause(std::string_view soundClipName, float delayFade, bool loop = false) = 0;
    virtual void Stop(float delayFade = 0) = 0;
    virtual bool Stop(AudioClip* clip, float delayFade) = 0;
    virtual bool Stop(std::string_view soundClipName, float delayFade) = 0;
    virtual bool IsSoundPlaying(AudioClip* soundClip) = 0;
    virtual bool IsSoundPlaying(std::string_view soundClipName) = 0;
    virtual bool IsSoundPlaying() = 0;
    virtual bool IsSoundPaused(AudioClip* soundClip) = 0;
    virtual bool IsSoundPaused(std::string_view soundClipName) = 0;
    // Acts on the sources listed now and leaves the saved volume alone.
    virtual void SetVolume(float volume, float delayFade = 0) = 0;
    virtual TweenHandle SetVolume(AudioClip* soundClip, float volume, float delayFade) = 0;
    virtual TweenHandle SetVolume(std::string_view soundClipName, float volume, float delayFade) = 0;
    // The source's volume at this moment, or 0 when no source has the clip.
    virtual float GetSourceVolume(AudioClip* soundClip) = 0;
    virtual float GetSourceVolume(std::string_view soundClipName) = 0;
};

}  // namespace Lumeno
