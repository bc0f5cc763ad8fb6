#include <gtest/gtest.h>

#include "classic/AIEventManager.h"
#include "platform/PreferenceStore.h"
#include "platform/UI.h"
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
        sound.spriteEnable = std::make_shared<Engine::Sprite>();
        sound.spriteDisable = std::make_shared<Engine::Sprite>();
        changeSub = SettingRepository::OnAnySettingChange.Subscribe(
            [this](SettingRepository* sender, const SettingRepository::OnAnySettingChangeEventArgs& e) {
                EXPECT_EQ(sender, &SettingRepository::Instance());
                changes.emplace_back(e.settingSO, e.enable);
            });
    }
    // What a new run would read from the file.
    int StoredOnDisk(const std::string& key) {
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
    PreferenceStore::SetInt("setting_sound", 2);
    auto* o = Engine::GameObject::Create("SettingButton_sound");
    o->AddComponent<Engine::RectTransform>();
    auto* image = o->AddComponent<Engine::UI::Image>();
    auto* button = o->AddComponent<Engine::UI::Button>();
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

}  // namespace
