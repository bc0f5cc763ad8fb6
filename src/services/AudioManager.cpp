/*
 * Turns game events into sounds. OnEnable ties each event to a sound list, a random entry goes
 * through SoundToPlay, which works out clip, volume, pitch and mute, and PlaySound creates the
 * child object that plays it. The two mute flags are shared state: Start reads them from the
 * settings, the setting-change handler keeps them current, and PlaySound receives the one that
 * fits the sound's type. The music source is remembered in _currentMusic so that it can be paused
 * or replaced.
 */
#include "services/AudioManager.h"

#include "board/BaseLevelGrid.h"
#include "gem/AIEventManager.h"
#include "classic/GlimmerActionAI.h"
#include "classic/GlimmerManager.h"
#include "classic/PraiseSpawnerManager.h"
#include "content/PriaseSO.h"
#include "content/SoundKit.h"
#include "platform/core/Haptics.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "services/SettingRepository.h"
#include "shell/PauseDialogUI.h"
#include "shell/TimeRushLockUI.h"

namespace Corvane {

AudioManager* AudioManager::instance_ = nullptr;

AudioManager* AudioManager::Instance() { return instance_; }

// One static list, so that the lookup in OnEnable can return a reference that stays valid when no
// collection is set.
const SoundList& AudioManager::Empty() {
    static const SoundList empty;
    return empty;
}

void AudioManager::Awake() {
    instance_ = this;
    if (!_soundCollectionSO) Engine::Log::Error("AudioManager on '" + gameObject()->name + "': _soundCollectionSO is not set");
    if (!_musicSettingSO || !_sfxSettingsO)
        Engine::Log::Error("AudioManager on '" + gameObject()->name + "': _musicSettingSO and _sfxSettingsO must be set");
}

void AudioManager::OnDestroy() {
    // The pointer is cleared only if it still names this manager; another one may have taken the
    // place in its own Awake, and it must stay reachable.
    if (instance_ == this) instance_ = nullptr;
}

void AudioManager::OnEnable() {
    // Takes a pointer to member and resolves it when the event arrives, so a collection assigned
    // after OnEnable is still used. Without a collection the result is the empty list, which plays
    // nothing.
    auto list = [this](SoundList SoundCollectionSO::*member) -> const SoundList& {
        return _soundCollectionSO ? _soundCollectionSO->*member : Empty();
    };
    auto& s = subscriptions_;
    s.push_back(BaseLevelGrid::OnAnyGemDestory.Subscribe(
        [this, list] { PlayRandomSound(list(&SoundCollectionSO::GemGridDestory)); }));
    s.push_back(BaseLevelGrid::OnGemBulkDestory.Subscribe([this, list](int count) {
        if (count > 0) PlayAndVibrate(list(&SoundCollectionSO::GemGridBulkDestory));  // removing nothing is silent
    }));
    s.push_back(GlimmerManager::OnMissionComplete.Subscribe(
        [this, list] { PlayRandomSound(list(&SoundCollectionSO::StageClear)); }));
    s.push_back(PraiseSpawnerManager::OnPriase.Subscribe([this](const PriaseSO* priase) {
        if (priase) SoundToPlay(priase->soundSO);
    }));
    s.push_back(GameOverUI::OnScoreBeep.Subscribe([this, list] { PlayRandomSound(list(&SoundCollectionSO::ScoreBeep)); }));
    s.push_back(GameOverUI::OnGameOverNotify.Subscribe([this, list](bool isBestScore) {
        PlayRandomSound(list(isBestScore ? &SoundCollectionSO::LevelUp : &SoundCollectionSO::GameOver));
    }));
    s.push_back(AIEventManager::OnLevelUp.Subscribe(
        [this, list](const AIEventManager::OnLevelUpEventArgs&) { PlayRandomSound(list(&SoundCollectionSO::LevelUp)); }));
    s.push_back(AIEventManager::OnUIAction.Subscribe([this, list] { PlayAndVibrate(list(&SoundCollectionSO::UIAction)); }));
    s.push_back(AIEventManager::OnReward.Subscribe([this, list] { PlayAndVibrate(list(&SoundCollectionSO::LevelUp)); }));
    s.push_back(CongratulationDialogUI::OnShowCongratulation.Subscribe(
        [this, list] { PlayAndVibrate(list(&SoundCollectionSO::LevelUp)); }));
    // A tap the game turns down (a lone gem, the pause button while refused) answers softly.
    s.push_back(GlimmerActionAI::OnTapRefused.Subscribe([this] { PlayList("Refuse"); }));
    s.push_back(PauseDialogUI::OnShowRefused.Subscribe([this] { PlayList("Refuse"); }));
    s.push_back(SettingRepository::OnAnySettingChange.Subscribe(
        [this](SettingRepository*, const SettingRepository::OnAnySettingChangeEventArgs& e) {
            // Switches are told apart by the address of their SettingSO, so the fields here must
            // point to the same objects that the setting buttons use.
            if (e.settingSO == _sfxSettingsO) {
                _sfxMute = !e.enable;
            } else if (e.settingSO == _musicSettingSO) {
                // Set before the restart, because the new music source takes its mute from this
                // flag.
                _musicMute = !e.enable;
                StartBackgroundMusic();
            }
        }));
}

// The handlers capture this manager, so they must not stay subscribed once it is disabled.
// Clearing the list also keeps a later OnEnable from registering them twice.
void AudioManager::OnDisable() { subscriptions_.clear(); }

void AudioManager::Start() {
    auto& settings = SettingRepository::Instance();
    // The music flag has to be known before the music starts, since it is copied into the source.
    // With no SettingSO assigned the flag is false and the music is audible.
    _musicMute = _musicSettingSO && !settings.IsSettingEnable(_musicSettingSO);
    StartBackgroundMusic();
    _sfxMute = _sfxSettingsO && !settings.IsSettingEnable(_sfxSettingsO);
}

void AudioManager::OnApplicationPause(bool paused) {
    if (!OwnsMusic()) return;
    if (paused)
        _currentMusic->Pause();
    else
        _currentMusic->UnPause();
}

void AudioManager::PlayAndVibrate(const SoundList& sounds) {
    // An empty list plays nothing, but the vibration below still follows.
    PlayRandomSound(sounds);
    Vibrate();
}

void AudioManager::SoundToPlay(const SoundSO* soundSO) {
    if (!soundSO) return;
    // The master volume scales the sound's own: 0.8 under a master of 0.5 plays at 0.4.
    const float volume = soundSO->Volume * _masterVolume;
    // The random part is added to the authored pitch: a pitch of 1 with a modifier of 0.1 lands
    // between 0.9 and 1.1.
    float pitch = soundSO->Pitch;
    if (soundSO->RandomizePitch)
        pitch += Engine::Random::Aside::Range(-soundSO->RandomPitchRangeModifier, soundSO->RandomPitchRangeModifier);
    const bool music = soundSO->audioType == AudioType::Music;
    // Authored sounds name a kit clip, synthesised the first time it is played. Looping music still
    // being made in the background starts once it is made, so the first frames need not wait.
    const bool late = !soundSO->Clip && soundSO->Loop && SoundKit::ComesLate(soundSO->clipName);
    // An assigned clip wins over the kit. A late one is passed on as null, and the source is
    // created all the same.
    const Engine::AudioClipRef clip = soundSO->Clip ? soundSO->Clip : late ? nullptr : SoundKit::Get(soundSO->clipName);
    Engine::AudioSource* source = PlaySound(clip, pitch, volume, soundSO->Loop, music ? _musicMute : _sfxMute,
                                            music ? _musicMixerGroup : _sfxMixerGroup);
    if (late && source) {
        // PlaySound has already called Play on a source without a clip, so the source and the clip
        // name are handed to a ClipWhenMade component on the same object.
        source->playOnAwake = true;
        source->gameObject()->AddComponentWith<ClipWhenMade>([&](ClipWhenMade& c) {
            c.source = source;
            c.clipName = soundSO->clipName;
        });
    }
}

bool AudioManager::OwnsMusic() const {
    // A non-looping track removes its own object when it ends; never touch it after that.
    if (!_currentMusic) return false;
    for (Engine::Transform* child : transform().children())
        if (child->gameObject() == _currentMusic->gameObject()) return !_currentMusic->gameObject()->IsDestroyed();
    return false;
}

Engine::AudioSource* AudioManager::PlaySound(const Engine::AudioClipRef& clip, float pitch, float volume, bool loop,
                                             bool mute, Engine::AudioGroup audioMixerGroup) {
    auto* holder = Engine::GameObject::Create(kTempAudioSourceName, &transform());
    auto* source = holder->AddComponent<Engine::AudioSource>();
    source->clip = clip;
    source->pitch = pitch;
    source->volume = volume;
    source->loop = loop;
    source->mute = mute;
    source->outputAudioMixerGroup = audioMixerGroup;
    // A scene change takes this manager and its sources along: an effect (the click of the button
    // that changed the scene) still plays out, and the music fades rather than stopping mid-wave.
    source->playToEndWhenGone = audioMixerGroup != _musicMixerGroup;
    source->fadeOutWhenGone = kMusicFadeSeconds;
    source->Play();
    // A one-shot's object is removed after the clip's length, or with a delay of 0 when there is
    // no clip.
    if (!loop) Engine::Destroy(holder, clip ? clip->length() : 0.f);
    if (audioMixerGroup == _musicMixerGroup) {
        // The old track must be dealt with before _currentMusic is overwritten below. It fades in
        // either case, but its object is destroyed here only when the new track loops.
        if (OwnsMusic()) {
            _currentMusic->FadeOut(kMusicFadeSeconds);
            if (loop) Engine::Destroy(_currentMusic->gameObject());
        }
        _currentMusic = source;
    }
    return source;
}

void AudioManager::PlayRandomSound(const SoundList& sounds) {
    if (sounds.empty()) return;
    // The index relies on the integer Range leaving out its upper bound: three sounds give 0, 1 or
    // 2.
    SoundToPlay(sounds[static_cast<size_t>(Engine::Random::Aside::Range(0, static_cast<int>(sounds.size())))]);
}

void AudioManager::PlayList(const std::string& listName) {
    const SoundList* sounds = _soundCollectionSO ? _soundCollectionSO->List(listName) : nullptr;
    if (!sounds) {
        // insert reports true only for a name not yet in the set, so a repeated request for a
        // missing list logs once per manager. Without a collection, every name counts as missing.
        if (reportedLists_.insert(listName).second)
            Engine::Log::Error("AudioManager: the sound collection has no list '" + listName + "'");
        return;
    }
    PlayRandomSound(*sounds);
}

void AudioManager::StartBackgroundMusic() {
    if (_soundCollectionSO) PlayRandomSound(_soundCollectionSO->backgroundMusic);
}

void AudioManager::SetMusicMute(bool mute) {
    _musicMute = mute;
    StartBackgroundMusic();
}

// Sources already playing keep the mute they were given; the flag affects later effects and
// Vibrate, which reads it on each call.
void AudioManager::SetSFXMute(bool mute) { _sfxMute = mute; }

void AudioManager::Vibrate() {
    if (!_sfxMute) Engine::Haptics::Vibrate(kVibrateMilliseconds);
}

}  // namespace Corvane
