/*
 * Checks how on/off settings are stored, announced and shown on their button, and how the motion
 * setting scales animation. The repository keeps a setting in the preference store as an integer,
 * where 1 reads as on and other stored values as off, and raises a static change event when it is
 * set. The fixture records those events, and reopening the store shows what really reached the
 * file. The motion checks rely on Engine::Motion reading the same key as the repository.
 */
#include <gtest/gtest.h>

#include "gem/AIEventManager.h"
#include "platform/core/Motion.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/UI.h"
#include "services/SettingButtonUI.h"
#include "services/SettingRepository.h"
#include "support/WorldFixture.h"

namespace {

using Corvane::SettingRepository;
using Corvane::SettingSO;
using Engine::PreferenceStore;

class SettingTest : public Testing::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        sound.settingName = "sound";
        // Two separate sprite objects, so that comparing pointers tells the on picture from the
        // off picture.
        sound.spriteEnable = std::make_shared<Engine::Sprite>();
        sound.spriteDisable = std::make_shared<Engine::Sprite>();
        // The handler captures the fixture, so the subscription is held in a member and ends with
        // it.
        changeSub = SettingRepository::OnAnySettingChange.Subscribe(
            [this](SettingRepository* sender, const SettingRepository::OnAnySettingChangeEventArgs& e) {
                EXPECT_EQ(sender, &SettingRepository::Instance());
                changes.emplace_back(e.settingSO, e.enable);
            });
    }
    // What a new run would read from the file.
    int StoredOnDisk(const std::string& key) {
        // Reopening makes the store read its file again, so a value that was set but not saved
        // would be missing. The default of -1 tells a missing key from a stored 0.
        PreferenceStore::Open(dataDir.string());
        return PreferenceStore::GetInt(key, -1);
    }

    SettingSO sound;
    std::vector<std::pair<const SettingSO*, bool>> changes;
    Engine::Subscription changeSub;
};

TEST_F(SettingTest, KeysDefaultsAndStoredValues) {
    auto& repository = SettingRepository::Instance();
    EXPECT_EQ(repository.GetSettingKey(&sound), "setting_sound");
    EXPECT_TRUE(repository.IsSettingEnable(&sound));  // a fresh install starts on
    for (auto [stored, on] : std::vector<std::pair<int, bool>>{{1, true}, {0, false}, {2, false}, {-1, false}}) {
        PreferenceStore::SetInt("setting_sound", stored);
        EXPECT_EQ(repository.IsSettingEnable(&sound), on) << stored;
    }
}

TEST_F(SettingTest, SetSavesAtOnceThenAnnounces) {
    SettingRepository::Instance().SetSettingEnable(&sound, false);
    EXPECT_EQ(StoredOnDisk("setting_sound"), 0);
    SettingRepository::Instance().SetSettingEnable(&sound, true);
    EXPECT_EQ(StoredOnDisk("setting_sound"), 1);
    EXPECT_EQ(changes, (std::vector<std::pair<const SettingSO*, bool>>{{&sound, false}, {&sound, true}}));
}

TEST_F(SettingTest, ButtonFlipsTheSwitchShowsItsStateAndIsHeard) {
    // Starting from 2 shows that a press flips the on/off reading and not the raw number: 2 reads
    // as off, so the first press stores 1 and the second 0.
    PreferenceStore::SetInt("setting_sound", 2);
    auto* o = Engine::GameObject::Create("SettingButton_sound");
    o->AddComponent<Engine::RectTransform>();
    auto* image = o->AddComponent<Engine::UI::Image>();
    auto* button = o->AddComponent<Engine::UI::Button>();
    // The references are set in the callback so that they are ready when the first Step starts the
    // component.
    o->AddComponentWith<Corvane::SettingButtonUI>([&](Corvane::SettingButtonUI& b) {
        b.spriteImage = image;
        b.button = button;
        b.settingSO = &sound;
    });
    int clicks = 0;
    auto clickSub = Corvane::AIEventManager::OnUIAction.Subscribe([&] { ++clicks; });
    Step();
    EXPECT_EQ(image->sprite, sound.spriteDisable);  // 2 reads off

    ASSERT_TRUE(button->Press());
    EXPECT_EQ(StoredOnDisk("setting_sound"), 1);  // a press on "off" stores 1
    EXPECT_EQ(image->sprite, sound.spriteEnable);
    ASSERT_TRUE(button->Press());
    EXPECT_EQ(PreferenceStore::GetInt("setting_sound", -1), 0);
    EXPECT_EQ(image->sprite, sound.spriteDisable);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(changes, (std::vector<std::pair<const SettingSO*, bool>>{{&sound, true}, {&sound, false}}));
}

// The motion switch is an ordinary switch whose "off" is what every moving picture asks about.
TEST_F(SettingTest, MotionSwitchOffReducesMotionAtOnce) {
    SettingSO motion;
    motion.settingName = "motion";
    auto& repository = SettingRepository::Instance();
    // Motion looks up its own key, so the writes to setting_motion below reach both sides only if
    // the keys agree. A mismatch would make the rest meaningless, hence the assert.
    ASSERT_EQ(repository.GetSettingKey(&motion), Engine::Motion::KEY);
    EXPECT_TRUE(repository.IsSettingEnable(&motion));  // a fresh install has full motion
    EXPECT_FALSE(Engine::Motion::Reduced());
    EXPECT_EQ(Engine::Motion::Time(0.2f), 0.2f);
    EXPECT_EQ(Engine::Motion::Particles(16), 16);
    for (auto [stored, full] : std::vector<std::pair<int, bool>>{{1, true}, {0, false}, {2, false}}) {
        // Writing straight to the store raises no change event, so this also shows that Reduced
        // follows the stored value without being notified.
        PreferenceStore::SetInt("setting_motion", stored);
        EXPECT_EQ(repository.IsSettingEnable(&motion), full) << stored;
        EXPECT_EQ(Engine::Motion::Reduced(), !full) << stored;
    }
    repository.SetSettingEnable(&motion, true);
    EXPECT_FALSE(Engine::Motion::Reduced());
    repository.SetSettingEnable(&motion, false);
    EXPECT_TRUE(Engine::Motion::Reduced());
    EXPECT_EQ(StoredOnDisk("setting_motion"), 0);
    EXPECT_TRUE(Engine::Motion::Reduced()) << "the next run starts with motion reduced";

    // Reduced: glides at half time, fly-ins from a tenth of the way, a quarter of the particles
    // but never none of a burst.
    EXPECT_FLOAT_EQ(Engine::Motion::Time(0.2f), 0.1f);
    EXPECT_FLOAT_EQ(Engine::Motion::Distance(36), 3.6f);
    // A quarter of 16 is 4 and of 48 is 12. A quarter of 2 or 1 is below one and is raised to 1,
    // while 0 stays 0 because there was no burst to keep.
    for (auto [count, left] : std::vector<std::pair<int, int>>{{16, 4}, {48, 12}, {2, 1}, {1, 1}, {0, 0}})
        EXPECT_EQ(Engine::Motion::Particles(count), left) << count;
}

}  // namespace
