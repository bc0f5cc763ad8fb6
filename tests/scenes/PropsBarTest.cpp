/*
 * Plays the prop bar of the loaded game scenes through clicks, taps and stepped time, and checks
 * stock, selection, score, hint text, sound and board state afterwards. SetUp puts in recording
 * audio, fake ad and analytics SDKs and a fixed clock before a test loads its scene. Load then
 * brings up the classic scene and fills the pointers that TapCell and the test bodies use. A usual
 * pass gives a prop one unit, clicks its button, taps a cell, steps past the animation and reads
 * the result. Stock is set either straight in PropsRepository or through the rewarded-ad handler.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "classic/GlimmerActionAI.h"
#include "classic/GlimmerManager.h"
#include "gem/Toast.h"
#include "props/PropsHints.h"
#include "props/PropsRepository.h"
#include "platform/core/PreferenceStore.h"
#include "platform/core/Audio.h"
#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/Network.h"
#include "platform/core/StateDump.h"
#include "props/ActionButtonSingleUI.h"
#include "props/ChangePropsAction.h"
#include "props/GemFrozenPropsAction.h"
#include "props/PalleteSelectionUI.h"
#include "props/PropsActionManager.h"
#include "props/PropsRepository.h"
#include "scenes/PropsBuilder.h"
#include "scenes/Scenes.h"
#include "services/AdsController.h"
#include "services/Analytic.h"
#include "services/TimeUtils.h"
#include "shell/PauseDialogUI.h"
#include "support/FakeAdsSdk.h"
#include "support/FakeAnalyticsSdk.h"
#include "support/PresentationFixture.h"
#include "visual/GemGridVisual.h"

namespace {

using Corvane::ActionButtonSingleUI;
using Corvane::GlimmerActionAI;
using Corvane::PropsRepository;

// The real classic scene with its prop bar, headless, a scripted ad SDK and a fresh data folder.
class PropsBarTest : public Testing::PresentationFixture {
protected:
    // The fakes must be in place before Load, because the scene's objects meet them as soon as it
    // runs. Their settings can still be changed by a test through the pointers kept here.
    void SetUp() override {
        PresentationFixture::SetUp();
        auto recording = std::make_unique<Engine::RecordingAudio>();
        // The raw pointer is taken before the move, which leaves `recording` empty. From then on
        // the audio system owns the recorder and this pointer only looks at it.
        audio = recording.get();
        Engine::Audio::Set(std::move(recording));
        Corvane::TimeUtils::fakeNowMilliseconds = 1'700'000'000'000;
        ads = Engine::AdsSdk::Install<Testing::FakeAdsSdk>();
        // An empty prop's click ends in ShowRewardedVideo only when a video is available; without
        // one the request would be answered by a failure message and a load.
        ads->rewardedAvailable = true;
        analytics = Engine::AnalyticsSdk::Install<Testing::FakeAnalyticsSdk>();
        Corvane::Analytic::analyticsEnabled = true;
    }
    // Run this before using ai, manager or props. The assertion at its end makes sure the board
    // accepts input; being a gtest fatal assertion in a helper, it returns from Load only, and the
    // calling test goes on with a recorded failure.
    void Load() {
        Corvane::RegisterAllScenes();
        world().LoadSceneImmediate("GlimmerGameScene");
        ai = world().FindObjectOfType<GlimmerActionAI>();
        manager = world().FindObjectOfType<Corvane::GlimmerManager>();
        props = world().FindObjectOfType<Corvane::PropsActionManager>();
        StepSeconds(3.2f);  // the stage banner, then the board flies in
        ASSERT_EQ(ai->state, GlimmerActionAI::State::WaitingForUser);
    }
    void TearDown() override {
        PresentationFixture::TearDown();
        // The flag is static, so it outlives the world. A test that ends on a frozen board would
        // otherwise hand the freeze to the next one.
        Corvane::GemGridVisual::frozen = false;
    }
    // Works on any loaded scene, since it searches by object name. Null means the bar has no such
    // button, which the time-rush test relies on.
    ActionButtonSingleUI* Button(const std::string& propsName) {
        Engine::GameObject* o = world().Find("PropsButton_" + propsName);
        return o ? o->GetComponent<ActionButtonSingleUI>() : nullptr;
    }
    // Takes a new snapshot on each call by passing one JSON root through every state writer in the
    // world. Its "props" array follows the bar order, so index 0 is the hammer and index 5 is
    // reorder.
    nlohmann::json State() {
        nlohmann::json root;
        for (auto* writer : world().FindObjectsOfType<Engine::IStateWriter>()) writer->WriteState(root);
        return root;
    }
    // Goes from cell to world to screen position and clicks there, so the tap takes the same input
    // path as a finger. It reads ai and therefore needs Load first.
    void TapCell(int x, int y) {
        Engine::Vector3 p = Engine::Camera::main()->WorldToScreenPoint(ai->GetGlimmerLevelGrid()->grid->GetWorldPosition(x, y));
        Click({p.x, p.y});
    }
    // Gathers each "count" parameter in the order logged, whatever the event is called. std::get
    // throws if such a parameter holds something other than int64_t.
    std::vector<int64_t> PropsClickCounts() const {
        std::vector<int64_t> out;
        for (auto& e : analytics->events)
            for (auto& p : e.parameters)
                if (p.name == "count") out.push_back(std::get<int64_t>(p.value));
        return out;
    }
    // Sound-kit clips played since the `from`-th voice.
    std::vector<std::string> Played(size_t from = 0) const {
        // The start index counts music voices too, because they are filtered out after indexing.
        // Take a mark from audio->plays().size(), not from the length of an earlier result.
        std::vector<std::string> out;
        for (size_t i = from; i < audio->plays().size(); ++i)
            if (audio->plays()[i].clip != "music") out.push_back(audio->plays()[i].clip);
        return out;
    }

    Testing::FakeAdsSdk* ads = nullptr;
    Testing::FakeAnalyticsSdk* analytics = nullptr;
    Engine::RecordingAudio* audio = nullptr;
    // This and the next two stay null until Load has run; a test that loads another scene must do
    // without them.
    GlimmerActionAI* ai = nullptr;
    Corvane::GlimmerManager* manager = nullptr;
    Corvane::PropsActionManager* props = nullptr;
};

TEST_F(PropsBarTest, SixButtonsInBarOrderStartEmptyAndShowTheAdMark) {
    Load();
    const std::vector<std::string> names = {"hammer", "change", "bomb", "flash", "frozen", "reorder"};
    ASSERT_EQ(Corvane::PropsCatalog().size(), names.size());
    // Starts left of the screen so that the first button passes too; after that each button must
    // begin further right than the one before, which ties the catalogue order to the order on
    // screen.
    float lastX = -1;
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        ActionButtonSingleUI* b = Button(name);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->propsSO, Corvane::FindPropsSO(name));
        EXPECT_NE(props->FindPropsAction(b->propsSO), nullptr);
        // With no stock the button shows the ad mark in place of the count badge.
        EXPECT_TRUE(b->adImage->gameObject()->activeInHierarchy());
        EXPECT_FALSE(b->badgeObject->activeInHierarchy());
        const Engine::Rect r = b->GetComponent<Engine::RectTransform>()->ScreenRect();
        EXPECT_GT(r.x, lastX);
        EXPECT_GE(r.width, 44);  // a finger's width on the phone
        lastX = r.x;
    }
    nlohmann::json state = State();
    ASSERT_EQ(state["props"].size(), 6u);
    EXPECT_EQ(state["props"][0], (nlohmann::json{{"name", "hammer"}, {"stock", 0}, {"selected", false}}));
    EXPECT_EQ(state["props"][5]["name"], "reorder");
}

TEST_F(PropsBarTest, RefillSelectApplyAndPayTenPerCell) {
    Load();
    ClickObject("PropsButton_hammer");  // empty: the rewarded video, no selection
    EXPECT_EQ(ads->Count("ShowRewardedVideo"), 1);
    EXPECT_FALSE(props->HasSelectAction());
    // The facade's handler is called directly in place of the SDK's event, as if the video had
    // been watched. It refills the prop but does not select it, so a second click is needed below.
    Corvane::AdsController::Instance()->ReardedVideoOnAdRewardedEvent({}, {});
    ActionButtonSingleUI* hammer = Button("hammer");
    EXPECT_EQ(hammer->countText->text, "1");
    EXPECT_TRUE(hammer->badgeObject->activeInHierarchy());

    ClickObject("PropsButton_hammer");
    EXPECT_TRUE(State()["props"][0]["selected"]);
    // Read before the tap so that the check measures only what the hammer earns.
    const int before = manager->GetScore();
    auto* grid = ai->GetGlimmerLevelGrid();
    // On an empty cell the later IsEmpty check would pass without the hammer having done anything.
    ASSERT_FALSE(grid->IsEmpty(3, 9));
    TapCell(3, 9);  // the board tap applies it; the unit goes at once
    EXPECT_EQ(hammer->GetCount(), 0);
    EXPECT_EQ(ai->state, GlimmerActionAI::State::Busy);
    StepSeconds(0.6f);
    EXPECT_TRUE(grid->IsEmpty(3, 9));
    // The gem is gone by 0.6 s, while the score and the end of the selection are checked at 1.1 s.
    // One cell was cleared, hence exactly 10 points.
    StepSeconds(0.5f);
    EXPECT_EQ(manager->GetScore(), before + 10);
    EXPECT_FALSE(props->HasSelectAction());
    EXPECT_FALSE(State()["props"][0]["selected"]);
    // Each click logs the stock as it was at that moment: 0 for the click that opened the video, 1
    // for the click that selected the hammer.
    EXPECT_EQ(PropsClickCounts(), (std::vector<int64_t>{0, 1}));
    bool heard = false;
    for (auto& s : Played()) heard = heard || s == "hammer";
    EXPECT_TRUE(heard);
}

// The hint line under the bar explains a prop the first time it is selected, once per player;
// a refill says in the toast what it brought.
TEST_F(PropsBarTest, APropIsExplainedTheFirstTimeAndARefillSaysWhatCame) {
    Load();
    auto* hintLine = world().FindObjectOfType<Corvane::PropsHintUI>();
    auto* toastBanner = world().FindObjectOfType<Corvane::Toast>(true);
    ASSERT_TRUE(hintLine && hintLine->text && toastBanner && toastBanner->toastText);
    Engine::UI::Text* hint = hintLine->text;
    Engine::UI::Text* toast = toastBanner->toastText;
    // Kept so that the later checks can tell that the line has gone back to its idle text.
    const std::string idle = hint->text;
    EXPECT_EQ(idle, "Tap two or more touching gems of a kind");
    ClickObject("PropsButton_hammer");
    Corvane::AdsController::Instance()->ReardedVideoOnAdRewardedEvent({}, {});
    EXPECT_EQ(toast->text, "+1 Hammer");
    EXPECT_EQ(hint->text, idle) << "a refill selects nothing";

    ClickObject("PropsButton_hammer");
    EXPECT_EQ(hint->text, "Hammer: tap a gem to knock it out");
    // The flag is already stored on selection, before the hammer has been used. It is what keeps
    // the explanation from coming back later.
    EXPECT_EQ(Engine::PreferenceStore::GetInt(Corvane::PropsHintUI::Key("hammer"), 0), 1);
    ClickObject("PropsButton_hammer");  // pressed again: still explained
    EXPECT_EQ(hint->text, "Hammer: tap a gem to knock it out");
    TapCell(3, 9);
    StepSeconds(1.2f);
    EXPECT_FALSE(props->HasSelectAction());
    EXPECT_EQ(hint->text, idle);

    // Explained once: the next selection of the hammer keeps the line; the bomb has its own words.
    Corvane::PropsRepository::Instance().SetPropsCount(Corvane::FindPropsSO("hammer"), 1);
    // Both props need a unit in stock, since a click on an empty one asks for an ad and selects
    // nothing.
    Corvane::PropsRepository::Instance().SetPropsCount(Corvane::FindPropsSO("bomb"), 1);
    ClickObject("PropsButton_hammer");
    EXPECT_EQ(hint->text, idle);
    ClickObject("PropsButton_bomb");
    // The two escaped bytes are the UTF-8 form of the multiplication sign; the space after them
    // ends the hex escape, which would otherwise take in the digit 3.
    EXPECT_EQ(hint->text, "Bomb: tap a gem to blast the 3 \xC3\x97 3 around it");
    // Moving from the bomb to a prop already explained must also clear the bomb's words, although
    // the bomb was never used.
    ClickObject("PropsButton_hammer");
    EXPECT_EQ(hint->text, idle);
}

TEST_F(PropsBarTest, EachPropIsHeard) {
    for (auto* kind : Corvane::PropsCatalog()) PropsRepository::Instance().SetPropsCount(kind, 1);
    Load();
    // Pairs a prop with its clip name, which differ for frozen ("freeze"). The hammer's sound is
    // checked in its own test, and change would open the palette and wait for a choice.
    const std::pair<const char*, const char*> uses[] = {{"bomb", "bomb"}, {"flash", "flash"}, {"frozen", "freeze"}, {"reorder", "reorder"}};
    for (auto [propsName, sound] : uses) {
        SCOPED_TRACE(propsName);
        // The previous prop may still be playing out, so this waits until the board takes input
        // again. The limit of 600 steps turns a stuck board into a failure instead of an endless
        // loop.
        ASSERT_TRUE([&] {
            for (int i = 0; i < 600 && ai->state != GlimmerActionAI::State::WaitingForUser; ++i) Step();
            return ai->state == GlimmerActionAI::State::WaitingForUser;
        }());
        // Only voices after this mark count, so a sound left from an earlier prop cannot satisfy
        // the check.
        const size_t mark = audio->plays().size();
        ClickObject(std::string("PropsButton_") + propsName);
        TapCell(1, 1);
        StepSeconds(1.6f);
        bool heard = false;
        for (auto& s : Played(mark)) heard = heard || s == sound;
        EXPECT_TRUE(heard);
        EXPECT_EQ(Button(propsName)->GetCount(), 0);
    }
}

TEST_F(PropsBarTest, ThePaletteOffersTheLevelKindsAndItsBackdropCancels) {
    PropsRepository::Instance().SetPropsCount(Corvane::FindPropsSO("change"), 1);
    Load();
    auto* grid = ai->GetGlimmerLevelGrid();
    // Kept as a pointer: the cancel must bring back this same kind object, not one that merely
    // looks alike.
    const Corvane::GemSO* before = grid->GetGemSO(4, 4);
    ClickObject("PropsButton_change");
    TapCell(4, 4);
    auto* palette = world().FindObjectOfType<Corvane::PalleteSelectionUI>(true);
    ASSERT_TRUE(palette->IsShown());
    EXPECT_EQ(palette->palleteSelectionButtonContaienr->transform.childCount(),
              static_cast<int>(manager->GetAvaliableGemSOList().size()));
    EXPECT_EQ(grid->GetGemSO(4, 4)->name, "gem_palette");
    // The strip sits above the tapped cell.
    Engine::Vector3 cell = Engine::Camera::main()->WorldToScreenPoint(grid->grid->GetWorldPosition(4, 4));
    EXPECT_GT(palette->palleteRect->ScreenRect().y, cell.y);
    StepSeconds(3);
    EXPECT_EQ(ai->state, GlimmerActionAI::State::Busy);  // waits for the player
    Click({12, 12});  // the backdrop, away from the strip
    EXPECT_FALSE(palette->IsShown());
    EXPECT_EQ(grid->GetGemSO(4, 4), before);
    // Cancelling gives no refund: the one unit was spent when the cell was tapped.
    EXPECT_EQ(Button("change")->GetCount(), 0);
    StepSeconds(1);
    EXPECT_EQ(ai->state, GlimmerActionAI::State::WaitingForUser);
}

TEST_F(PropsBarTest, APauseClosesThePaletteFirstAndItsButtonsWork) {
    Load();
    auto* grid = ai->GetGlimmerLevelGrid();
    auto* palette = world().FindObjectOfType<Corvane::PalleteSelectionUI>(true);
    auto* pause = world().FindObjectOfType<Corvane::PauseDialogUI>(true);
    const Corvane::GemSO* before = grid->GetGemSO(4, 4);
    // By Escape and by the application losing focus.
    for (bool background : {false, true}) {
        // The unit is not returned when the palette closes, so the second pass needs a new one.
        PropsRepository::Instance().SetPropsCount(Corvane::FindPropsSO("change"), 1);
        ClickObject("PropsButton_change");
        TapCell(4, 4);
        ASSERT_TRUE(palette->IsShown());
        if (background) {
            // Pause and return come with no step between them; the dialog must still be up once
            // the player is back.
            world().SendApplicationPause(true);
            world().SendApplicationPause(false);
        } else {
            // The press is handled in the Step that follows and the release in the one after the
            // branch, so the key is down for one step.
            Queue([] { Engine::Input::PressKey(Engine::KeyCode::Escape); });
            Step();
            Queue([] { Engine::Input::ReleaseKey(Engine::KeyCode::Escape); });
        }
        Step();
        ASSERT_TRUE(pause->IsShown()) << background;
        EXPECT_FALSE(palette->IsShown()) << background << ": not drawn over the dialog";
        EXPECT_EQ(grid->GetGemSO(4, 4), before) << background << ": cancelled, the cell as it was";
        EXPECT_EQ(Button("change")->GetCount(), 0) << background << ": the unit stays taken";
        EXPECT_FALSE(props->HasSelectAction()) << background;
        StepSeconds(0.3f);
        ClickObject("PauseResumeButton");
        EXPECT_FALSE(pause->IsShown()) << background << ": Resume resumes";
        StepSeconds(1);
        EXPECT_EQ(ai->state, GlimmerActionAI::State::WaitingForUser) << background;
    }
}

TEST_F(PropsBarTest, TimeRushHasNoColourChange) {
    // Load is not used because it brings up the classic scene. Only Button and world are needed
    // here.
    Corvane::RegisterAllScenes();
    world().LoadSceneImmediate("TimeRushGameScene");
    Step();
    // The prop must be missing as a whole: its button, its action and its palette.
    EXPECT_EQ(Button("change"), nullptr);
    for (const char* name : {"hammer", "bomb", "flash", "frozen", "reorder"}) EXPECT_NE(Button(name), nullptr) << name;
    EXPECT_EQ(world().FindObjectOfType<Corvane::ChangePropsAction>(true), nullptr);
    EXPECT_EQ(world().FindObjectOfType<Corvane::PalleteSelectionUI>(true), nullptr);
}

TEST_F(PropsBarTest, FrozenBoardSnowsAndThaws) {
    PropsRepository::Instance().SetPropsCount(Corvane::FindPropsSO("frozen"), 1);
    Load();
    ClickObject("PropsButton_frozen");
    TapCell(2, 2);
    StepSeconds(0.5f);
    Engine::GameObject* snow = world().Find("FrozenSnow");
    ASSERT_NE(snow, nullptr);
    EXPECT_TRUE(snow->activeInHierarchy());
    EXPECT_TRUE(Corvane::GemGridVisual::frozen);
    // That is 5.7 s after the tap. The snow pointer is still read afterwards, because the thaw
    // hides the object and does not destroy it.
    StepSeconds(5.2f);
    EXPECT_FALSE(Corvane::GemGridVisual::frozen);
    EXPECT_FALSE(snow->activeInHierarchy());
}

}  // namespace
