/*
 * Plays music and sounds through one service object and runs their fades as tweens on the sources.
 * Overloads that take a clip or a name meet in shared methods, which look the source up with Find
 * or Holds and end in SetVolumeSource, whose completion callback does the actual pause, stop or
 * removal. OnCreated must have claimed the single instance and built the music source and sound
 * container before anything plays. From then on OnFrame refreshes the saved volumes and sweeps
 * finished sounds, working on the same two source lists that the play, pause and stop calls edit.
 */
#include "framework/audio/AudioController.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include <fmt/format.h>

#include "framework/core/SingleInstance.h"
#include "framework/persistence/DataContainer.h"
#include "framework/persistence/DataManager.h"
#include "platform/audio/BuiltInClips.h"
#include "platform/core/EngineLog.h"
#include "platform/prefs/Prefs.h"
#include "platform/core/Time.h"
#include "platform/tween/Tweens.h"

namespace Lumeno {
namespace {

constexpr const char* kNoClip = "No clip received";
bool g_traceAudio = false;

/// Muted exactly when the saved volume is not above the smallest positive float.
bool Silent(float volume) { return !(volume > std::numeric_limits<float>::denorm_min()); }

bool Playing(const Engine::AudioSource* source) { return source && source->IsPlaying(); }
float VolumeOf(const Engine::AudioSource* source) { return source ? source->Volume() : 0.f; }

void ApplyMute(Engine::AudioSource& source, bool mute) {
    if (source.Mute() != mute) source.SetMute(mute);
}

}  // namespace

IAudioController* AudioController::Instance() { return SingleInstance<AudioController>::Get(); }

void AudioController::SetTraceAudio(bool trace) { g_traceAudio = trace; }

// A source without a clip prints nothing. The kind comes from comparing with the current music
// source, so a track has to be traced while _musicSource still points to it.
void AudioController::Trace(const AudioSource* source, const char* action) const {
    const AudioClip* clip = source ? source->Clip() : nullptr;
    if (!g_traceAudio || !clip) return;
    const char* kind = source == _musicSource.Get() ? "music" : "sound";
    std::fputs(fmt::format("audio {} {} {} {}\n", Engine::Time::FrameCount(), kind, action, clip->Name()).c_str(),
               stdout);
}

void AudioController::VisitRefs(Engine::RefVisitor& v) {
    v(_soundSourcesList);
    v(_pausedSourcesList);
    v(_audioContainerGO);
    v(_musicContainerGO);
    v(_musicSource);
}

// ---- start-up and the per-frame sweep ----

void AudioController::OnCreated() {
    // A second controller fails the claim and returns before it has a music source or a sound
    // container.
    if (!SingleInstance<AudioController>::Claim(*this, this)) return;
    Engine::GameObject::MarkPersistent(GetGameObject());
    Engine::BuiltInClips::LoadAll();

    _musicContainerGO = &GetGameObject();
    AudioSource* music = GetGameObject().AddComponent<AudioSource>();
    music->SetLoop(true);
    // The default of 1 is written only where a key is missing, so a saved volume of 0 is kept.
    // This has to happen before VolumeMusic is read below, so that a first run starts from 1.
    if (IDataManager* data = DataManager::Instance()) {
        if (const auto store = data->DefaultPrefsManager()) {
            for (PrefsKey key : {PrefsKey::VolumeSound_d_float, PrefsKey::VolumeMusic_d_float})
                if (!store->HasKey(key)) store->SetFloat(key, 1.f);
        }
        _musicVolume = data->DataContainer().VolumeMusic();
    }
    music->SetVolume(_musicVolume);
    _musicSource = music;
    CreateSoundContainer();
}

void AudioController::CreateSoundContainer() {
    Engine::GameObject* container = Engine::GameObject::Create(kSoundsObjectName);
    Engine::GameObject::MarkPersistent(*container);
    _audioContainerGO = container;
}

void AudioController::OnFrame() {
    // Without the data service there are no saved volumes to apply; finished sounds still go.
    IDataManager* data = DataManager::Instance();
    if (data) {
        // The saved volumes are read again only once the store has changed.
        if (data != _volumesFrom || Engine::Prefs::Changes() != _volumesAt) {
            // The first frame with a data service always reads, since _volumesFrom starts null.
            // After that, if the change count was 7 at the last read, nothing is read again until
            // it differs from 7 or another service appears.
            _savedSoundVolume = data->DataContainer().VolumeSound();
            _savedMusicVolume = data->DataContainer().VolumeMusic();
            _volumesFrom = data;
            _volumesAt = Engine::Prefs::Changes();
        }
        // The saved value replaces _musicVolume every frame, which is why SetMusicVolume must save
        // as well as set the field.
        _musicVolume = _savedMusicVolume;
        // Only the mute flag is touched here; writing the music's volume would fight a running
        // cross-fade.
        if (AudioSource* music = _musicSource.Get()) ApplyMute(*music, Silent(_musicVolume));
    }
    const float soundVolume = _savedSoundVolume;
    for (std::size_t i = 0; i < _soundSourcesList.size();) {
        AudioSource* source = _soundSourcesList[i].Get();
        // Finished means at position 0, not playing and not in the paused list; the last test
        // spares a sound that PauseSource has listed. A dead reference is dropped here too.
        if (!source || (source->Time() == 0 && !source->IsPlaying() && !IsPaused(source))) {
            RemoveSourceAt(static_cast<int>(i));  // the next entry moves into place i
            continue;
        }
        if (data) {
            source->SetVolume(soundVolume);
            ApplyMute(*source, Silent(soundVolume));
        }
        // Advances only past a kept entry: with entries 0, 1 and 2 and entry 1 finished, the old
        // entry 2 moves to index 1 and is looked at next.
        ++i;
    }
}

// ---- sources ----

Engine::AudioSource* AudioController::CreateSource(Engine::GameObject& hostObject) {
    AudioSource* source = hostObject.AddComponent<AudioSource>();
    // Listing hands the source to the sweep in OnFrame, which destroys it if it is idle at
    // position 0, so a caller should start it before the next frame.
    _soundSourcesList.emplace_back(source);
    return source;
}

// Destroys the source even when it is not in the list; the result only tells whether it was.
// StopSource relies on this once a scene change has emptied the lists.
bool AudioController::RemoveSource(AudioSource* soundSource) {
    std::erase_if(_pausedSourcesList, [&](const auto& r) { return r.Get() == soundSource; });
    const auto it = std::find_if(_soundSourcesList.begin(), _soundSourcesList.end(),
                                 [&](const auto& r) { return r.Get() == soundSource; });
    const bool listed = it != _soundSourcesList.end();
    if (listed) _soundSourcesList.erase(it);
    if (soundSource) Engine::GameObject::Destroy(soundSource);
    return listed;
}

void AudioController::RemoveSourceAt(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= _soundSourcesList.size()) {
        Engine::EngineLog::Error(fmt::format("No sound source at index {}", index));
        return;
    }
    AudioSource* source = _soundSourcesList[static_cast<std::size_t>(index)].Get();
    _soundSourcesList.erase(_soundSourcesList.begin() + index);
    if (!source) return;
    std::erase_if(_pausedSourcesList, [&](const auto& r) { return r.Get() == source; });
    Engine::GameObject::Destroy(source);
}

Engine::AudioSource* AudioController::FindSource(std::string_view soundClipName) { return Find(soundClipName); }
Engine::AudioSource* AudioController::FindSource(AudioClip* clip) { return Find(clip); }

Engine::AudioClip* AudioController::Resolve(ClipKey clip) {
    if (AudioClip* const* given = std::get_if<AudioClip*>(&clip)) return *given;
    return Engine::BuiltInClips::Find(std::get<std::string_view>(clip));
}

bool AudioController::Holds(const AudioSource* source, ClipKey clip) {
    const AudioClip* held = source ? source->Clip() : nullptr;
    // A given clip is compared by identity, so a null clip matches a missing source or one without
    // a clip. A name never matches those.
    if (AudioClip* const* given = std::get_if<AudioClip*>(&clip)) return held == *given;
    return held && held->Name() == std::get<std::string_view>(clip);
}

// Goes through the list in creation order and returns the oldest match. With the same clip on
// sources 0 and 2, a pause or stop by clip acts on source 0 alone.
Engine::AudioSource* AudioController::Find(ClipKey clip) {
    for (const auto& r : _soundSourcesList)
        if (AudioSource* s = r.Get(); s && Holds(s, clip)) return s;
    return nullptr;
}

// True from the call of PauseSource on, even while the fade is still running.
bool AudioController::IsPaused(const AudioSource* source) const {
    return source && std::any_of(_pausedSourcesList.begin(), _pausedSourcesList.end(),
                                 [&](const auto& r) { return r.Get() == source; });
}

std::vector<Engine::AudioSource*> AudioController::Snapshot() const {
    std::vector<AudioSource*> out;
    for (const auto& r : _soundSourcesList) out.push_back(r.Get());
    return out;
}

Engine::TweenHandle AudioController::SetVolumeSource(AudioSource* soundSource, float volume, float delayFade) {
    if (!soundSource) {
        Engine::EngineLog::Error(kNoClip);
        return {};
    }
    if (delayFade == 0) soundSource->SetVolume(volume);
    // Completing the fades still running lands any pause, stop or removal they were to end in.
    Engine::Tweens::Kill(soundSource, true);
    // The callbacks hold a Ref, not the raw pointer, since the source can be destroyed while its
    // fade is still running.
    Engine::Ref<AudioSource> source = soundSource;
    // A tween is made even for a duration of 0, because the pause and stop methods hang their last
    // step on its completion. The end value is clamped, so a volume of 1.5 fades to 1. The target
    // set last is how later Kill calls find this fade.
    return Engine::Tweens::To([source] { return source ? source->Volume() : 0.f; },
                              [source](float v) {
                                  if (source) source->SetVolume(v);
                              },
                              std::clamp(volume, 0.f, 1.f), delayFade)
        .SetIgnoreTimeScale(true)  // sound fades in real time, so a pause fade lands while the game stands still
        .SetTarget(soundSource);
}

float AudioController::PlaySource(std::string_view soundClipName, AudioSource* soundSource, float delayFade,
                                  float volume, bool loop) {
    return PlaySource(Resolve(soundClipName), soundSource, delayFade, volume, loop);
}

// Returns the clip's length whether or not it loops. The clip is checked before the source, so a
// missing clip gives 0 and leaves the source untouched, and only then does a missing source throw.
float AudioController::PlaySource(AudioClip* soundClip, AudioSource* soundSource, float delayFade, float volume,
                                  bool loop) {
    if (!soundClip) {
        Engine::EngineLog::Error(kNoClip);
        return 0;
    }
    if (!soundSource) throw Engine::NullReferenceError("PlaySource needs an audio source");
    soundSource->SetLoop(loop);
    soundSource->SetClip(soundClip);
    soundSource->Play();
    Trace(soundSource, "play");
    SetVolumeSource(soundSource, volume, delayFade);
    return soundClip->Length();
}

void AudioController::PauseSource(AudioSource* soundSource, float delayFade) {
    // Listed before the fade, so that IsPaused is true at once and the sweep leaves the source
    // alone. With a fade of 0.5 the sound itself pauses half a second later.
    if (soundSource) _pausedSourcesList.emplace_back(soundSource);
    Trace(soundSource, "pause");
    Engine::Ref<AudioSource> source = soundSource;
    SetVolumeSource(soundSource, 0, delayFade).OnComplete([source] {
        if (source) source->Pause();
    });
}

void AudioController::UnPauseSource(AudioSource* soundSource, float delayFade, bool) {
    const auto it = std::find_if(_pausedSourcesList.begin(), _pausedSourcesList.end(),
                                 [&](const auto& r) { return r.Get() == soundSource; });
    if (it != _pausedSourcesList.end()) _pausedSourcesList.erase(it);
    if (soundSource) {
        // A pause fade still running must land before the resume, or it would pause the sound again.
        Engine::Tweens::Kill(soundSource, true);
        soundSource->UnPause();
        Trace(soundSource, "resume");
    }
    SetVolumeSource(soundSource, 1.0f, delayFade);
}

void AudioController::StopSource(AudioSource* soundSource, float delayFade) {
    Trace(soundSource, "stop");
    Engine::Ref<AudioSource> source = soundSource;
    // Controller and source may both be gone when the fade ends, so the callback holds each as a
    // Ref.
    Engine::Ref<AudioController> self = this;
    SetVolumeSource(soundSource, 0, delayFade).OnComplete([self, source] {
        if (self) self->RemoveSource(source.Get());
    });
}

// ---- music ----

void AudioController::PlayMusic(AudioClip* soundClip, float delayFade) {
    // Cross-fades two sources. With a fade of 2, the old track falls to 0 over two seconds and its
    // source is then destroyed, while a new source rises from 0 to _musicVolume over the same
    // time. The old source must be captured and stopped before _musicSource is replaced below.
    Engine::Ref<AudioSource> old = _musicSource;
    _isMusicPaused = false;
    StopMusic(delayFade);
    Engine::Tweens::DelayedCall(
        delayFade,
        [old] {
            if (old) Engine::GameObject::Destroy(old.Get());
        },
        false);
    Engine::GameObject& host = _musicContainerGO ? *_musicContainerGO : GetGameObject();
    AudioSource* music = host.AddComponent<AudioSource>();
    music->SetLoop(true);
    music->SetVolume(0);
    _musicSource = music;
    // A missing clip is logged here, but by then the old track is already fading out and the new
    // source stays empty.
    PlaySource(soundClip, music, delayFade, _musicVolume, true);
}

void AudioController::PlayMusic(std::string_view soundClipName, float delayFade) {
    PlayMusic(Resolve(soundClipName), delayFade);
}

void AudioController::StopMusic(float delayFade) {
    Trace(_musicSource.Get(), "stop");
    // The callback keeps the source of this moment; reading _musicSource when the fade ends would
    // stop the new track that PlayMusic has put there.
    Engine::Ref<AudioSource> source = _musicSource;
    SetVolumeSource(_musicSource.Get(), 0, delayFade).OnComplete([source] {
        if (source) source->Stop();
    });
}

void AudioController::PauseMusic(float delayFade) {
    // Records that a pause was asked for, so IsMusicPaused is true before the fade has finished.
    _isMusicPaused = true;
    Trace(_musicSource.Get(), "pause");
    Engine::Ref<AudioSource> source = _musicSource;
    SetVolumeSource(_musicSource.Get(), 0, delayFade).OnComplete([source] {
        if (source) source->Pause();
    });
}

void AudioController::UnPauseMusic(float delayFade) {
    _isMusicPaused = false;
    if (AudioSource* music = _musicSource.Get()) {
        Engine::Tweens::Kill(music, true);  // as in UnPauseSource: land a pending pause first
        music->UnPause();
        Trace(music, "resume");
    }
    SetVolumeSource(_musicSource.Get(), _musicVolume, delayFade);
}

void AudioController::PlayOrUnPauseMusicOf(ClipKey clip, float delayFade) {
    // Resumes only if the paused track is the one asked for. In any other state the clip starts
    // from the beginning, even when it is already playing.
    if (Holds(_musicSource.Get(), clip) && _isMusicPaused) UnPauseMusic(delayFade);
    else PlayMusic(Resolve(clip), delayFade);
}

void AudioController::PlayOrUnPauseMusic(AudioClip* soundClip, float delayFade) {
    PlayOrUnPauseMusicOf(soundClip, delayFade);
}

void AudioController::PlayOrUnPauseMusic(std::string_view soundClipName, float delayFade) {
    PlayOrUnPauseMusicOf(soundClipName, delayFade);
}

// Two cases return 0: the clip is already playing, or it cannot be resolved. In the second the
// current track is faded out all the same.
float AudioController::PlayMusicUnlessPlaying(ClipKey clip, float delayFade) {
    if (IsMusicPlaying() && Holds(_musicSource.Get(), clip)) return 0;
    AudioClip* resolved = Resolve(clip);
    PlayMusic(resolved, delayFade);
    return resolved ? resolved->Length() : 0.f;
}

void AudioController::PlayMusicIfNotPlaying(AudioClip* soundClip, float delayFade) {
    PlayMusicUnlessPlaying(soundClip, delayFade);
}

float AudioController::PlayMusicIfNotPlaying(std::string_view soundClipName, float delayFade) {
    return PlayMusicUnlessPlaying(soundClipName, delayFade);
}

Engine::AudioClip* AudioController::GetMusicClip() { return _musicSource ? _musicSource->Clip() : nullptr; }
bool AudioController::IsMusicClip(AudioClip* soundClip) { return Holds(_musicSource.Get(), soundClip); }
bool AudioController::IsMusicClip(std::string_view soundClipName) { return Holds(_musicSource.Get(), soundClipName); }
bool AudioController::IsMusicPaused(AudioClip* soundClip) { return _isMusicPaused && IsMusicClip(soundClip); }
bool AudioController::IsMusicPaused(std::string_view soundClipName) {
    return _isMusicPaused && IsMusicClip(soundClipName);
}
bool AudioController::IsMusicPlaying() { return _musicSource && _musicSource->IsPlaying(); }
bool AudioController::IsMusicPlaying(AudioClip* soundClip) { return IsMusicPlaying() && IsMusicClip(soundClip); }
bool AudioController::IsMusicPlaying(std::string_view soundClipName) {
    return IsMusicPlaying() && IsMusicClip(soundClipName);
}

Engine::TweenHandle AudioController::SetMusicVolume(float volume, float delayFade) {
    _musicVolume = volume;
    if (IDataManager* data = DataManager::Instance()) data->DataContainer().SetVolumeMusic(volume);
    return SetVolumeSource(_musicSource.Get(), _musicVolume, delayFade);
}

// The volume of the moment: during a fade from 1 to 0.4 this moves between the two while
// GetMusicVolume already says 0.4.
float AudioController::GetMusicSourceVolume() { return _musicSource ? _musicSource->Volume() : 0.f; }

// ---- sounds ----

float AudioController::Play(AudioClip* soundClip, float delayFade, bool loop) {
    if (!_audioContainerGO) throw Engine::NullReferenceError("the sound container is gone");
    IDataManager* data = DataManager::Instance();
    const float volume = data ? data->DataContainer().VolumeSound() : 1.f;
    // The source is created and listed before the clip is checked, so a missing clip still adds an
    // empty source to the list.
    return PlaySource(soundClip, CreateSource(*_audioContainerGO), delayFade, volume, loop);
}

float AudioController::Play(std::string_view soundClipName, float delayFade, bool loop) {
    return Play(Resolve(soundClipName), delayFade, loop);
}

// Only the oldest source with the clip is considered: if it is not paused a new one starts, even
// when a younger one is paused.
void AudioController::PlayOrUnPauseOf(ClipKey clip, float delayFade, bool loop) {
    AudioSource* s = Find(clip);
    if (IsPaused(s)) UnPauseSource(s, delayFade, false);
    else Play(Resolve(clip), delayFade, loop);
}

void AudioController::PlayOrUnPause(AudioClip* soundClip, float delayFade, bool loop) {
    PlayOrUnPauseOf(soundClip, delayFade, loop);
}

void AudioController::PlayOrUnPause(std::string_view soundClipName, float delayFade, bool loop) {
    PlayOrUnPauseOf(soundClipName, delayFade, loop);
}

void AudioController::PlayIfNotPlayingOf(ClipKey clip, float delayFade, bool loop) {
    if (!Playing(Find(clip))) Play(Resolve(clip), delayFade, loop);
}

void AudioController::PlayIfNotPlaying(AudioClip* soundClip, float delayFade, bool loop) {
    PlayIfNotPlayingOf(soundClip, delayFade, loop);
}

void AudioController::PlayIfNotPlaying(std::string_view soundClipName, float delayFade, bool loop) {
    PlayIfNotPlayingOf(soundClipName, delayFade, loop);
}

void AudioController::Pause(float delayFade) {
    // Works on a snapshot because landing an older stop fade inside PauseSource removes that
    // source from the list during the loop.
    for (AudioSource* s : Snapshot()) PauseSource(s, delayFade);
}

bool AudioController::PauseOf(ClipKey clip, float delayFade) {
    AudioSource* s = Find(clip);
    if (s) PauseSource(s, delayFade);
    return s != nullptr;
}

bool AudioController::Pause(AudioClip* soundClip, float delayFade) { return PauseOf(soundClip, delayFade); }
bool AudioController::Pause(std::string_view soundClipName, float delayFade) {
    return PauseOf(soundClipName, delayFade);
}

void AudioController::UnPause(float delayFade, bool) {
    for (AudioSource* s : Snapshot()) UnPauseSource(s, delayFade, false);
}

bool AudioController::UnPauseOf(ClipKey clip, float delayFade) {
    AudioSource* s = Find(clip);
    if (s) UnPauseSource(s, delayFade, false);
    return s != nullptr;
}

bool AudioController::UnPause(AudioClip* clip, float delayFade, bool) { return UnPauseOf(clip, delayFade); }
bool AudioController::UnPause(std::string_view soundClipName, float delayFade, bool) {
    return UnPauseOf(soundClipName, delayFade);
}

void AudioController::Stop(float delayFade) {
    for (AudioSource* s : Snapshot()) StopSource(s, delayFade);
}

bool AudioController::StopOf(ClipKey clip, float delayFade) {
    AudioSource* s = Find(clip);
    if (s) StopSource(s, delayFade);
    return s != nullptr;
}

bool AudioController::Stop(AudioClip* clip, float delayFade) { return StopOf(clip, delayFade); }
bool AudioController::Stop(std::string_view soundClipName, float delayFade) { return StopOf(soundClipName, delayFade); }

bool AudioController::IsSoundPlaying(AudioClip* soundClip) { return Playing(Find(soundClip)); }
bool AudioController::IsSoundPlaying(std::string_view soundClipName) { return Playing(Find(soundClipName)); }

bool AudioController::IsSoundPlaying() {
    // Asks every entry, unlike the clip overloads, which ask only the oldest match.
    return std::any_of(_soundSourcesList.begin(), _soundSourcesList.end(),
                       [](const auto& r) { return r && r->IsPlaying(); });
}

bool AudioController::IsSoundPaused(AudioClip* soundClip) { return IsPaused(Find(soundClip)); }
bool AudioController::IsSoundPaused(std::string_view soundClipName) { return IsPaused(Find(soundClipName)); }

void AudioController::SetVolume(float volume, float delayFade) {
    for (AudioSource* s : Snapshot()) SetVolumeSource(s, volume, delayFade);
}

Engine::TweenHandle AudioController::SetVolume(AudioClip* soundClip, float volume, float delayFade) {
    return SetVolumeSource(Find(soundClip), volume, delayFade);
}

Engine::TweenHandle AudioController::SetVolume(std::string_view soundClipName, float volume, float delayFade) {
    return SetVolumeSource(Find(soundClipName), volume, delayFade);
}

// A result of 0 can also mean that no listed source has the clip.
float AudioController::GetSourceVolume(AudioClip* soundClip) { return VolumeOf(Find(soundClip)); }
float AudioController::GetSourceVolume(std::string_view soundClipName) { return VolumeOf(Find(soundClipName)); }

// ---- scene changes ----

void AudioController::OnSceneLoadStartedHandler(SceneName) {
    // The stops must be started while the list still has its entries. Clearing it then hides the
    // old sounds from every lookup at once, and their callbacks still destroy them through
    // RemoveSource. The music is not touched.
    Stop(0);
    _soundSourcesList.clear();
    _pausedSourcesList.clear();
}

void AudioController::OnSceneLoadEndedHandler(LoadSceneResult, SceneName) { CreateSoundContainer(); }

}  // namespace Lumeno
