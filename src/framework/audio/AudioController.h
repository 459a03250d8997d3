#pragma once
// The sound service: one music track at a time on a looping music source, cross-faded between
// tracks, and any number of sounds, each on a source of its own that is created per play and
// destroyed when the sound has finished or was stopped. Every volume change is a fade. Once per
// frame the saved volumes are applied: the music is muted while the saved music volume is 0, every
// sound gets the saved sound volume, and finished sounds are removed.
//
// Clip names resolve through the built-in clip library; an unknown name is a missing clip. A sound
// starts at the saved sound volume; a fresh installation (volumes never saved) starts with both at 1.
#include <cstdint>
#include <string_view>
#include <variant>
#include <vector>

#include "framework/audio/IAudioController.h"
#include "framework/core/ISceneManager.h"
#include "platform/core/Component.h"

namespace Lumeno {

class IDataManager;

class AudioController final : public Engine::Component,
                              public IAudioController,
                              public ISceneLoadStartedListener,
                              public ISceneLoadEndedListener {
    ENGINE_COMPONENT(AudioController)
public:
    static constexpr const char* kSoundsObjectName = "AudioController_Sounds";

    /// The live service, or null.
    static IAudioController* Instance();

    /// Prints one line to stdout for every play, stop, pause and resume that reaches a source with
    /// a clip: `audio <frame> <sound|music> <play|stop|pause|resume> <clip>`.
    static void SetTraceAudio(bool trace);

    AudioSource* CreateSource(Engine::GameObject& hostObject) override;
    bool RemoveSource(AudioSource* soundSource) override;
    void RemoveSourceAt(int index) override;
    AudioSource* FindSource(std::string_view soundClipName) override;
    AudioSource* FindSource(AudioClip* clip) override;
    TweenHandle SetVolumeSource(AudioSource* soundSource, float volume, float delayFade) override;
    float PlaySource(std::string_view soundClipName, AudioSource* soundSource, float delayFade, float volume,
                     bool loop) override;
    float PlaySource(AudioClip* soundClip, AudioSource* soundSource, float delayFade, float volume, bool loop) override;
    void PauseSource(AudioSource* soundSource, float delayFade) override;
    void UnPauseSource(AudioSource* soundSource, float delayFade, bool loop) override;
    void StopSource(AudioSource* soundSource, float delayFade) override;

    void PlayMusic(AudioClip* soundClip, float delayFade) override;
    void PlayMusic(std::string_view soundClipName, float delayFade) override;
    void PlayOrUnPauseMusic(AudioClip* soundClip, float delayFade) override;
    void PlayOrUnPauseMusic(std::string_view soundClipName, float delayFade) override;
    void PlayMusicIfNotPlaying(AudioClip* soundClip, float delayFade) override;
    float PlayMusicIfNotPlaying(std::string_view soundClipName, float delayFade) override;
    void PauseMusic(float delayFade) override;
    void UnPauseMusic(float delayFade) override;
    void StopMusic(float delayFade) override;
    AudioClip* GetMusicClip() override;
    bool IsMusicClip(AudioClip* soundClip) override;
    bool IsMusicClip(std::string_view soundClipName) override;
    bool IsMusicPaused() override { return _isMusicPaused; }
    bool IsMusicPaused(AudioClip* soundClip) override;
    bool IsMusicPaused(std::string_view soundClipName) override;
    bool IsMusicPlaying() override;
    bool IsMusicPlaying(AudioClip* soundClip) override;
    bool IsMusicPlaying(std::string_view soundClipName) override;
    TweenHandle SetMusicVolume(float volume, float delayFade) override;
    float GetMusicVolume() override { return _musicVolume; }
    float GetMusicSourceVolume() override;

    float Play(AudioClip* soundClip, float delayFade, bool loop) override;
    float Play(std::string_view soundClipName, float delayFade, bool loop) override;
    void PlayOrUnPause(AudioClip* soundClip, float delayFade, bool loop) override;
    void PlayOrUnPause(std::string_view soundClipName, float delayFade, bool loop) override;
    void PlayIfNotPlaying(AudioClip* soundClip, float delayFade, bool loop) override;
    void PlayIfNotPlaying(std::string_view soundClipName, float delayFade, bool loop) override;
    void Pause(float delayFade) override;
    bool Pause(AudioClip* soundClip, float delayFade) override;
    bool Pause(std::string_view soundClipName, float delayFade) override;
    void UnPause(float delayFade, bool loop) override;
    bool UnPause(AudioClip* clip, float delayFade, bool loop) override;
    bool UnPause(std::string_view soundClipName, float delayFade, bool loop) override;
    void Stop(float delayFade) override;
    bool Stop(AudioClip* clip, float delayFade) override;
    bool Stop(std::string_view soundClipName, float delayFade) override;
    bool IsSoundPlaying(AudioClip* soundClip) override;
    bool IsSoundPlaying(std::string_view soundClipName) override;
    bool IsSoundPlaying() override;
    bool IsSoundPaused(AudioClip* soundClip) override;
    bool IsSoundPaused(std::string_view soundClipName) override;
    void SetVolume(float volume, float delayFade) override;
    TweenHandle SetVolume(AudioClip* soundClip, float volume, float delayFade) override;
    TweenHandle SetVolume(std::string_view soundClipName, float volume, float delayFade) override;
    float GetSourceVolume(AudioClip* soundClip) override;
    float GetSourceVolume(std::string_view soundClipName) override;

    /// Stops every sound and forgets them (the stopped sources go when their fades complete).
    void OnSceneLoadStartedHandler(SceneName sceneName) override;
    /// Makes a new sound container; the previous one stays.
    void OnSceneLoadEndedHandler(LoadSceneResult loadSceneResult, SceneName sceneName) override;

    void OnCreated() override;
    void OnFrame() override;
    void VisitRefs(Engine::RefVisitor& v) override;

private:
    /// A clip as callers name it: the clip itself, or a name matched against the sources' clips.
    using ClipKey = std::variant<AudioClip*, std::string_view>;
    /// The clip itself, or the built-in clip of that name (null when there is none).
    static AudioClip* Resolve(ClipKey clip);
    static bool Holds(const AudioSource* source, ClipKey clip);
    /// The one lookup of a listed sound source by its clip.
    AudioSource* Find(ClipKey clip);
    // One path per operation on a clip's source; the public overloads differ only in how they name the clip.
    void PlayOrUnPauseMusicOf(ClipKey clip, float delayFade);
    float PlayMusicUnlessPlaying(ClipKey clip, float delayFade);
    void PlayOrUnPauseOf(ClipKey clip, float delayFade, bool loop);
    void PlayIfNotPlayingOf(ClipKey clip, float delayFade, bool loop);
    /// False when no listed source has the clip.
    bool PauseOf(ClipKey clip, float delayFade);
    bool UnPauseOf(ClipKey clip, float delayFade);
    bool StopOf(ClipKey clip, float delayFade);
    void Trace(const AudioSource* source, const char* action) const;
    void CreateSoundContainer();
    bool IsPaused(const AudioSource* source) const;
    /// The listed sources, as they are when the call starts (operations on them may change the list).
    std::vector<AudioSource*> Snapshot() const;

    std::vector<Engine::Ref<AudioSource>> _soundSourcesList;
    std::vector<Engine::Ref<AudioSource>> _pausedSourcesList;
    bool _isMusicPaused = false;
    Engine::Ref<Engine::GameObject> _audioContainerGO;
    Engine::Ref<Engine::GameObject> _musicContainerGO;
    Engine::Ref<AudioSource> _musicSource;
    float _musicVolume = 1;
    // The saved volumes as last read, and what they were read from: the data service and the
    // preference store's change count then.
    float _savedSoundVolume = 1;
    float _savedMusicVolume = 1;
    const IDataManager* _volumesFrom = nullptr;
    std::uint64_t _volumesAt = 0;
};

}  // namespace Lumeno
