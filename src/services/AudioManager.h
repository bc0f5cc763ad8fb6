#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/core/Audio.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "content/SettingSO.h"
#include "content/SoundSO.h"

namespace Corvane {

// Plays the scene's music and sound effects in answer to game events and vibrates briefly,
// honouring the music and sound-effect switches. Each sound gets a child object
// "Temp Audio Source" that lives for the clip's length (or, for music, until replaced). A sound's
// mute is fixed when it starts; a change of the music switch restarts the music.
class AudioManager : public Engine::Component {
public:
    static constexpr int kVibrateMilliseconds = 30;
    static constexpr const char* kTempAudioSourceName = "Temp Audio Source";
    // Music that is replaced or left behind by a scene change fades out over this long.
    static constexpr float kMusicFadeSeconds = 0.15f;

    float _masterVolume = 1;
    const SoundCollectionSO* _soundCollectionSO = nullptr;
    Engine::AudioGroup _sfxMixerGroup = Engine::AudioGroup::Effects;
    Engine::AudioGroup _musicMixerGroup = Engine::AudioGroup::Music;
    const SettingSO* _musicSettingSO = nullptr;
    const SettingSO* _sfxSettingsO = nullptr;
    Engine::AudioSource* _currentMusic = nullptr;
    bool _sfxMute = false;
    bool _musicMute = false;

    // The audio manager of the current scene, or null.
    static AudioManager* Instance();

    void SoundToPlay(const SoundSO* soundSO);
    Engine::AudioSource* PlaySound(const Engine::AudioClipRef& clip, float pitch, float volume, bool loop, bool mute,
                                   Engine::AudioGroup audioMixerGroup);
    void PlayRandomSound(const SoundList& sounds);
    // Plays a random sound of the collection's list of that name; an unknown name logs one error.
    void PlayList(const std::string& listName);
    void StartBackgroundMusic();
    void SetMusicMute(bool mute);
    void SetSFXMute(bool mute);
    // 30 ms, unless sound effects are muted.
    void Vibrate();

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;
    // In the background the music holds where it is, and goes on when focus returns.
    void OnApplicationPause(bool paused) override;

    static void ResetForTests() { instance_ = nullptr; }

private:
    bool OwnsMusic() const;
    void PlayAndVibrate(const SoundList& sounds);
    static const SoundList& Empty();

    std::vector<Engine::Subscription> subscriptions_;
    std::set<std::string> reportedLists_;
    static AudioManager* instance_;
};

}  // namespace Corvane
