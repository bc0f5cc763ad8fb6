/*
 * Checks which sounds, mutes, vibrations and temporary audio sources the audio manager produces
 * when game events are raised. Recording audio and haptics devices replace the real ones, and a
 * hand-made collection gives clips the names that the assertions look for. A test adds a manager,
 * which starts the looping music on its first frame, then raises static events or changes settings
 * and reads the recorded plays. That record is cumulative and includes the music, so tests either
 * filter it by clip name or compare it with an earlier count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "board/BaseLevelGrid.h"
#include "gem/AIEventManager.h"
#include "classic/GlimmerActionAI.h"
#include "classic/GlimmerManager.h"
#include "classic/PraiseSpawnerManager.h"
#include "content/PriaseSO.h"
#include "platform/core/Audio.h"
#include "platform/core/Haptics.h"
#include "platform/core/Log.h"
#include "platform/core/PreferenceStore.h"
#include "services/AudioManager.h"
#include "services/SettingRepository.h"
#include "shell/PauseDialogUI.h"
#include "shell/TimeRushLockUI.h"
#include "support/WorldFixture.h"

namespace {

using Corvane::AudioManager;
using Corvane::AudioType;
using Corvane::SettingRepository;
using Corvane::SettingSO;
using Corvane::SoundSO;
using Engine::AudioGroup;
using Engine::GameObject;

// An audio manager over a small hand-made collection: each list has one sound whose clip is
// named after the list, so a recorded play says which occasion sounded.
class AudioManagerTest : public Testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        auto recording = std::make_unique<Engine::RecordingAudio>();
        // The raw pointer is taken before ownership moves to Engine::Audio, since the unique_ptr
        // is empty afterwards.
        audio = recording.get();
        Engine::Audio::Set(std::move(recording));
        auto recordingHaptics = std::make_unique<Engine::RecordingHaptics>();
        haptics = recordingHaptics.get();
        Engine::Haptics::Set(std::move(recordingHaptics));
        // These names give the preference keys setting_music and setting_sound, which the
        // stored-switch test writes directly.
        music.settingName = "music";
        sfx.settingName = "sound";
        other.settingName = "hints";
        auto& c = collection;
        // Eight seconds and looping. Tests that step 10 or 20 seconds rely on passing this length
        // to show that the music keeps going.
        c.backgroundMusic = {Sound("music", AudioType::Music, 8, true)};
        c.GemGridDestory = {Sound("destroy")};
        c.GemGridBulkDestory = {Sound("bulk")};
        c.StageClear = {Sound("stage")};
        c.LevelUp = {Sound("levelup")};
        c.GameOver = {Sound("gameover")};
        c.ScoreBeep = {Sound("beep")};
        c.UIAction = {Sound("click")};
        // These two are found by name through PlayList. Refuse has no field of its own among the
        // lists above.
        c.lists["UIAction"] = c.UIAction;
        c.lists["Refuse"] = {Sound("refuse")};
        praiseSound = Sound("praise");
        praise.soundSO = praiseSound;
    }
    // The world is torn down while the recording devices are still installed, because destroying a
    // manager fades its music and that needs a device. After the resets, audio and haptics must
    // not be used.
    void TearDown() override {
        WorldFixture::TearDown();
        Engine::Audio::ResetForTests();
        Engine::Haptics::ResetForTests();
        AudioManager::ResetForTests();
    }

    // Builds a silent clip whose sample count is seconds times the clip's sample rate, so its
    // length is known without loading a file. The sound is owned by the sounds vector through a
    // unique_ptr, so the returned pointer stays valid when the vector grows.
    const SoundSO* Sound(const std::string& clip, AudioType type = AudioType::SFX, float seconds = 0.5f, bool loop = false) {
        auto clipData = std::make_shared<Engine::AudioClip>();
        clipData->name = clip;
        clipData->samples.assign(static_cast<size_t>(seconds * clipData->sampleRate), 0);
        auto sound = std::make_unique<SoundSO>();
        sound->name = clip;
        sound->audioType = type;
        sound->Clip = clipData;
        sound->Loop = loop;
        sounds.push_back(std::move(sound));
        return sounds.back().get();
    }

    // The collection and settings are assigned in the callback so that they are in place when
    // Start runs during the Step. Start already plays the music, so a test has at least one
    // recorded play after this call. The manager field is overwritten and refers to the latest
    // one.
    AudioManager* AddManager() {
        auto* holder = GameObject::Create("AudioManager");
        manager = holder->AddComponentWith<AudioManager>([&](AudioManager& a) {
            a._soundCollectionSO = &collection;
            a._musicSettingSO = &music;
            a._sfxSettingsO = &sfx;
        });
        Step();  // Start
        return manager;
    }

    // Music is left out so that a restarted track doesn't appear among the effects a test
    // compares.
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (auto& v : audio->plays())
            if (v.clip != "music") out.push_back(v.clip);
        return out;
    }
    // The pointers lead into the device's own record, so fetch the list again after a new play
    // instead of keeping it. Entries are in starting order: index 0 is the first track and back()
    // the newest.
    std::vector<const Engine::SilentAudio::Voice*> Music() const {
        std::vector<const Engine::SilentAudio::Voice*> out;
        for (auto& v : audio->plays())
            if (v.clip == "music") out.push_back(&v);
        return out;
    }
    // Needs at least one recorded play, as back() on an empty list is undefined. The music started
    // by AddManager provides it.
    const Engine::SilentAudio::Voice& Last() const { return audio->plays().back(); }
    // Counts the manager's children that carry the temporary name, music included. Children
    // already marked destroyed are skipped because they can still be listed under the parent.
    int TempSources() const {
        int n = 0;
        for (Engine::Transform* child : manager->transform().children())
            n += child->gameObject()->name == AudioManager::kTempAudioSourceName && !child->gameObject()->IsDestroyed();
        return n;
    }

    Engine::RecordingAudio* audio = nullptr;
    Engine::RecordingHaptics* haptics = nullptr;
    // The manager is given music and sfx. It never receives other, which stands for a switch it
    // should ignore.
    SettingSO music, sfx, other;
    Corvane::SoundCollectionSO collection;
    std::vector<std::unique_ptr<SoundSO>> sounds;
    const SoundSO* praiseSound = nullptr;
    Corvane::PriaseSO praise;
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, FreshInstallPlaysMusicAndEveryEventOfTheTable) {
    AddManager();
    ASSERT_EQ(Music().size(), 1u);
    EXPECT_TRUE(Music()[0]->loop);
    EXPECT_EQ(Music()[0]->group, AudioGroup::Music);
    EXPECT_FALSE(Music()[0]->mute);

    struct Case {
        const char* event;
        std::function<void()> raise;
        std::vector<std::string> sounds;
        int vibrations;
    };
    const std::vector<Case> cases = {
        {"single removal", [] { Corvane::BaseLevelGrid::OnAnyGemDestory.Raise(); }, {"destroy"}, 0},
        {"group removal of 7", [] { Corvane::BaseLevelGrid::OnGemBulkDestory.Raise(7); }, {"bulk"}, 1},
        {"group removal of nothing", [] { Corvane::BaseLevelGrid::OnGemBulkDestory.Raise(0); }, {}, 0},
        {"mission complete", [] { Corvane::GlimmerManager::OnMissionComplete.Raise(); }, {"stage"}, 0},
        {"praise", [this] { Corvane::PraiseSpawnerManager::OnPriase.Raise(&praise); }, {"praise"}, 0},
        {"score beep", [] { Corvane::GameOverUI::OnScoreBeep.Raise(); }, {"beep"}, 0},
        {"game over with a best", [] { Corvane::GameOverUI::OnGameOverNotify.Raise(true); }, {"levelup"}, 0},
        {"game over", [] { Corvane::GameOverUI::OnGameOverNotify.Raise(false); }, {"gameover"}, 0},
        {"level up", [] { Corvane::AIEventManager::OnLevelUp.Raise({}); }, {"levelup"}, 0},
        {"interface action", [] { Corvane::AIEventManager::OnUIAction.Raise(); }, {"click"}, 1},
        {"reward", [] { Corvane::AIEventManager::OnReward.Raise(); }, {"levelup"}, 1},
        {"congratulation", [] { Corvane::CongratulationDialogUI::OnShowCongratulation.Raise(); }, {"levelup"}, 1},
        {"refused tap", [] { Corvane::GlimmerActionAI::OnTapRefused.Raise(); }, {"refuse"}, 0},
        {"refused pause", [] { Corvane::PauseDialogUI::OnShowRefused.Raise(); }, {"refuse"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Plays add up across the cases, so the count before the event marks where this case's
        // sounds begin.
        const size_t before = Played().size();
        haptics->vibrations.clear();
        c.raise();
        const std::vector<std::string> all = Played();
        const std::vector<std::string> now(all.begin() + static_cast<long>(before), all.end());
        EXPECT_EQ(now, c.sounds);
        // Builds a list holding 30 once per expected vibration: a count of 1 gives {30} and 0
        // gives an empty list. This checks the recorded value as well as the number.
        EXPECT_EQ(haptics->vibrations, std::vector<int>(static_cast<size_t>(c.vibrations), 30));
        // When a case plays nothing, Last() would still return a sound from an earlier case, so
        // the check is skipped.
        if (!c.sounds.empty()) {
            EXPECT_FALSE(Last().mute);
            EXPECT_EQ(Last().group, AudioGroup::Effects);
        }
    }
}

TEST_F(AudioManagerTest, EachSoundHasATemporarySourceForItsClipsLength) {
    AddManager();
    EXPECT_EQ(TempSources(), 1);  // the music
    Corvane::AIEventManager::OnUIAction.Raise();
    // Played at half pitch, this 0.5 s clip would take a full second to be heard, which separates
    // nominal length from audible length.
    manager->PlaySound(collection.GemGridDestory[0]->Clip, 0.5f, 1, false, false, AudioGroup::Effects);  // slowed down
    EXPECT_EQ(TempSources(), 3);
    StepSeconds(0.4f);
    EXPECT_EQ(TempSources(), 3);
    StepSeconds(0.15f);  // 0.5 s: the nominal length, whatever the pitch
    EXPECT_EQ(TempSources(), 1);
    // Ten seconds is longer than the 8 s music clip, so a source removed by clip length would be
    // gone by now.
    StepSeconds(10);
    EXPECT_EQ(TempSources(), 1);  // a looping track stays until replaced
    EXPECT_FALSE(Music()[0]->stopped);
}

// A voice keeps the mute it started with, so a change of the switch starts a new track. The
// recorded music goes from one to two to three entries while a single source stays alive.
TEST_F(AudioManagerTest, SwitchingMusicRestartsItMutedThenAudible) {
    AddManager();
    SettingRepository::Instance().SetSettingEnable(&music, false);
    // The frame lets the replaced source be destroyed before sources are counted.
    Step();
    ASSERT_EQ(Music().size(), 2u);
    EXPECT_TRUE(Music()[0]->stopped);
    EXPECT_TRUE(Music()[1]->mute);
    EXPECT_FALSE(Music()[1]->stopped);
    EXPECT_EQ(TempSources(), 1);  // the old track's object is gone
    SettingRepository::Instance().SetSettingEnable(&music, true);
    Step();
    ASSERT_EQ(Music().size(), 3u);
    EXPECT_TRUE(Music()[1]->stopped);
    EXPECT_FALSE(Music()[2]->mute);
    EXPECT_EQ(TempSources(), 1);
    // The name is spelled out because TempSources compares with the constant itself and wouldn't
    // notice a change to its value.
    EXPECT_EQ(manager->_currentMusic->gameObject()->name, "Temp Audio Source");
}

TEST_F(AudioManagerTest, ASceneChangeLetsEffectsPlayOutAndFadesTheMusic) {
    AddManager();
    SettingRepository::Instance().SetSettingEnable(&music, false);  // a replaced track fades too
    Step();
    ASSERT_EQ(Music().size(), 2u);
    EXPECT_FLOAT_EQ(Music()[0]->fadeOut, AudioManager::kMusicFadeSeconds);
    Corvane::AIEventManager::OnUIAction.Raise();  // the button's click...
    // The id is kept because the manager and its sources are about to be destroyed, while the
    // device can still be asked about the voice.
    const int click = Last().id;
    Engine::Destroy(manager->gameObject());  // ...then its scene goes
    Step();
    EXPECT_TRUE(audio->IsPlaying(click)) << "the click is heard to its end";
    EXPECT_FLOAT_EQ(Music()[1]->fadeOut, AudioManager::kMusicFadeSeconds) << "the music fades, no step to silence";
    EXPECT_TRUE(Music()[1]->stopped);
    // The click lasts 0.5 s, so it ends by itself in the device with no manager left to stop it.
    StepSeconds(0.6f);
    EXPECT_FALSE(audio->IsPlaying(click));
}

TEST_F(AudioManagerTest, TheMusicHoldsInTheBackground) {
    AddManager();
    Engine::World::Instance().SendApplicationPause(true);
    EXPECT_TRUE(Music()[0]->paused);
    // Twenty seconds is more than twice the clip's 8 s, so a track that was dropped or restarted
    // by elapsed time would show up below.
    StepSeconds(20);
    Engine::World::Instance().SendApplicationPause(false);
    EXPECT_FALSE(Music()[0]->paused);
    EXPECT_FALSE(Music()[0]->stopped);
    EXPECT_EQ(Music().size(), 1u);  // the same track goes on, no restart
}

TEST_F(AudioManagerTest, EffectsOffSilencesNewEffectsAndVibrationButNotOnesAlreadyPlaying) {
    AddManager();
    Corvane::BaseLevelGrid::OnAnyGemDestory.Raise();
    // Remembers this voice by id, since later plays move it away from the end of the record.
    const int playingId = Last().id;
    SettingRepository::Instance().SetSettingEnable(&sfx, false);
    haptics->vibrations.clear();
    Corvane::BaseLevelGrid::OnGemBulkDestory.Raise(4);
    Corvane::AIEventManager::OnUIAction.Raise();
    // A silenced effect is still recorded as a play, started muted. Vibration has no such muted
    // form and is left out altogether.
    EXPECT_TRUE(Last().mute);
    EXPECT_TRUE(haptics->vibrations.empty());
    for (auto& v : audio->plays()) {
        if (v.id == playingId) {
            EXPECT_FALSE(v.mute);  // its mute was fixed when it started
        }
    }
    EXPECT_EQ(Music().size(), 1u);                     // the music does not care
    EXPECT_FALSE(Music()[0]->mute);
    SettingRepository::Instance().SetSettingEnable(&other, false);  // some other switch: ignored
    SettingRepository::Instance().SetSettingEnable(&sfx, true);
    Corvane::BaseLevelGrid::OnGemBulkDestory.Raise(2);
    EXPECT_FALSE(Last().mute);
    // Just the group removal after switching effects back on vibrates. The two events raised while
    // they were off are not made up for later.
    EXPECT_EQ(haptics->vibrations, std::vector<int>{30});
}

TEST_F(AudioManagerTest, StoredSwitchesAreReadOnStartAndSurviveARestart) {
    // The values must be stored before AddManager, because the manager reads its switches when it
    // starts.
    Engine::PreferenceStore::SetInt("setting_music", 2);  // anything but 1 reads off
    Engine::PreferenceStore::SetInt("setting_sound", 0);
    AddManager();
    EXPECT_TRUE(manager->_musicMute);
    EXPECT_TRUE(manager->_sfxMute);
    EXPECT_TRUE(Music()[0]->mute);
    Corvane::AIEventManager::OnUIAction.Raise();
    EXPECT_TRUE(Last().mute);
    EXPECT_TRUE(haptics->vibrations.empty());

    SettingRepository::Instance().SetSettingEnable(&music, true);
    Engine::PreferenceStore::Open(dataDir.string());  // a new run reads the file
    // Drops the first manager, so the second one can take its mutes from nowhere but the reopened
    // store. Music was saved as on, while sound is still off from the 0 stored at the beginning.
    Engine::World::Reset();
    AddManager();
    EXPECT_FALSE(manager->_musicMute);
    EXPECT_TRUE(manager->_sfxMute);
    // The record spans both managers, so back() is the track of the second one.
    EXPECT_FALSE(Music().back()->mute);
}

TEST_F(AudioManagerTest, VolumePitchAndRandomPick) {
    AddManager();
    manager->_masterVolume = 0.5f;
    // The cast is legal because Sound creates the object as non-const and merely hands it out
    // through a const pointer.
    auto* pop = const_cast<SoundSO*>(collection.GemGridDestory[0]);
    pop->Volume = 0.8f;
    pop->Pitch = 1.2f;
    pop->RandomizePitch = true;
    pop->RandomPitchRangeModifier = 0.1f;
    float low = 10, high = 0;
    for (int i = 0; i < 200; ++i) {
        manager->SoundToPlay(pop);
        // Master volume times sound volume: 0.5 * 0.8 = 0.4.
        EXPECT_FLOAT_EQ(Last().volume, 0.4f);
        low = std::min(low, Last().pitch);
        high = std::max(high, Last().pitch);
    }
    // Pitch 1.2 with a modifier of 0.1 gives a range of 1.1 to 1.3, and the small margin allows
    // for float rounding. The next two bounds need draws near both ends; a uniform draw has a 15%
    // chance of landing below 1.13, so 200 draws practically never miss it.
    EXPECT_GE(low, 1.1f - 1e-5f);
    EXPECT_LE(high, 1.3f + 1e-5f);
    EXPECT_LT(low, 1.13f);
    EXPECT_GT(high, 1.27f);

    collection.UIAction = {Sound("a"), Sound("b"), Sound("c")};
    std::set<std::string> picked;
    // With three equally likely sounds, the chance that 60 picks miss a given one is (2/3)^60, far
    // below one in a billion.
    for (int i = 0; i < 60; ++i) {
        manager->PlayRandomSound(collection.UIAction);
        picked.insert(Last().clip);
    }
    EXPECT_EQ(picked, (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(AudioManagerTest, EmptyAndMissingListsPlayNothing) {
    AddManager();
    const size_t before = audio->plays().size();
    // The manager holds a pointer to this collection, so emptying the list after its start still
    // has an effect.
    collection.StageClear.clear();
    Corvane::GlimmerManager::OnMissionComplete.Raise();
    manager->SoundToPlay(nullptr);
    Engine::Log::Capture log;
    manager->PlayList("UIAction");
    // The one extra play is the click from PlayList. The emptied list and the null sound before it
    // added nothing.
    EXPECT_EQ(audio->plays().size(), before + 1);
    manager->PlayList("NoSuchList");
    manager->PlayList("NoSuchList");
    EXPECT_EQ(log.Errors().size(), 1u);  // a typo is reported once
    EXPECT_EQ(audio->plays().size(), before + 1);
    EXPECT_EQ(AudioManager::Instance(), manager);
}

TEST_F(AudioManagerTest, ADisabledManagerHearsNothing) {
    AddManager();
    manager->SetEnabled(false);
    const size_t before = audio->plays().size();
    Corvane::AIEventManager::OnUIAction.Raise();
    Corvane::BaseLevelGrid::OnGemBulkDestory.Raise(3);
    EXPECT_EQ(audio->plays().size(), before);
    EXPECT_TRUE(haptics->vibrations.empty());
    Engine::Destroy(manager->gameObject());
    // The step lets the destruction finish before Instance is asked, which then returns null and
    // no stale pointer.
    Step();
    EXPECT_EQ(AudioManager::Instance(), nullptr);
}

}  // namespace
