#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/AudioClip.h"

namespace Corvane {

enum class AudioType { SFX = 0, Music = 1 };

// One playable sound (authored in assets/sounds.json): a sound-kit clip with its settings.
struct SoundSO {
    std::string name;
    AudioType audioType = AudioType::SFX;
    std::string clipName;  // sound-kit name of Clip
    Engine::AudioClipRef Clip;
    bool Loop = false;
    bool RandomizePitch = false;
    float RandomPitchRangeModifier = 0.1f;  // half-width of the random pitch range
    float Volume = 1;
    float Pitch = 1;
};

using SoundList = std::vector<const SoundSO*>;

// The sound lists, one per occasion; one sound of a list is picked at random each time.
struct SoundCollectionSO {
    SoundList backgroundMusic;
    SoundList GemGridDestory;
    SoundList GemGridBulkDestory;
    SoundList StageClear;
    SoundList LevelUp;
    SoundList GameOver;
    SoundList ScoreBeep;
    SoundList UIAction;
    // Every authored list by name, the eight above included (other modes add their own).
    std::map<std::string, SoundList> lists;

    // The list of that name; null when the collection has none.
    const SoundList* List(const std::string& listName) const {
        auto it = lists.find(listName);
        return it == lists.end() ? nullptr : &it->second;
    }
};

}  // namespace Corvane
