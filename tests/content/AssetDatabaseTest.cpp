/*
 * Loads content through AssetDatabase and checks both outcomes: the shipped folder has to load and
 * keep the game's rules, and a damaged copy has to be refused with a message that points to the
 * fault. Load returns an error that is empty on success and holds the text on failure, so tests
 * assert on it before they read the database or the message. The shipped folder is only read; the
 * BrokenContent tests copy it into their own data folder, spoil one file there and load the copy.
 * A failed load must leave a new database unloaded and an already filled one as it was.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sys/stat.h>

#include "content/AssetDatabase.h"
#include "content/LevelSO.h"
#include "support/WorldFixture.h"

using Corvane::AssetDatabase;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

TEST(ShippedContent, LoadsAndMeetsTheGameRules) {
    AssetDatabase db;
    auto error = db.Load(GLIMMER_SOURCE_ASSETS);
    // Everything below reads what the load filled in, so the test stops here on failure and prints
    // the reason.
    ASSERT_FALSE(error) << *error;

    int colours = 0;
    for (auto& gem : db.Gems()) {
        // Props are left out of the count, so the minimum of six applies to the colours alone.
        colours += gem->isProps ? 0 : 1;
        EXPECT_NE(gem->sprite, nullptr) << gem->name;
    }
    EXPECT_GE(colours, 6);
    for (const char* name : {"gem_bomb", "gem_frozen", "gem_exchange", "gem_flash_red", "gem_palette"})
        ASSERT_NE(db.FindGem(name), nullptr) << name;
    EXPECT_TRUE(db.FindGem("gem_bomb")->isProps);
    // A failed lookup is a null pointer, not an error, so callers have to test the result.
    EXPECT_EQ(db.FindGem("no such gem"), nullptr);

    auto levels = db.ClassicLevels();
    ASSERT_GE(levels.size(), 10u);
    // Starting at 0 makes the first target positive, and each later one has to exceed the one
    // before: 500 followed by 500 fails.
    int previousTarget = 0;
    int levelsWithHoles = 0;
    for (const Corvane::LevelSO* level : levels) {
        // A level that fails its own check is not worth walking: the loop below indexes its cells
        // by width times height.
        ASSERT_FALSE(level->IsInValid()) << level->name;
        // The classic screen holds ten columns and ten rows; the sizes below that are the levels' own.
        EXPECT_LE(level->width, 10) << level->name;
        EXPECT_LE(level->height, 10) << level->name;
        EXPECT_GE(level->gemList.size(), 3u) << level->name;
        EXPECT_GT(level->targetScore, previousTarget) << level->name;
        previousTarget = level->targetScore;
        bool holes = false;
        for (int i = 0; i < level->width * level->height; ++i) {
            const auto& entry = level->levelGridPositionList[static_cast<size_t>(i)];
            // Cells are stored row by row with x running fastest. On a board ten wide, index 23
            // has to be x 3, y 2, since 3 + 2 * 10 = 23.
            EXPECT_EQ(entry.x + entry.y * level->width, i);
            // A cell without a gem kind is a hole. The flag stays set once one is found.
            holes = holes || !entry.gemSO;
            if (entry.gemSO) {
                EXPECT_FALSE(entry.gemSO->isProps) << level->name;
                // The colour change offers the level's kinds: every kind on the board is one of them.
                EXPECT_NE(std::find(level->gemList.begin(), level->gemList.end(), entry.gemSO), level->gemList.end())
                    << level->name << " " << entry.ToString();
            }
        }
        // Adds one for the level, however many holes it has.
        levelsWithHoles += holes ? 1 : 0;
    }
    EXPECT_GE(levelsWithHoles, 3);

    const Corvane::LevelSO* random = db.RandomLevel();
    ASSERT_NE(random, nullptr);
    // These are the exact figures of the shipped random level, so a change to it in levels.json
    // has to be made here too.
    EXPECT_EQ(random->width, 10);
    EXPECT_EQ(random->height, 10);
    EXPECT_EQ(random->gemList.size(), 5u);

    const Corvane::LevelSO* rush = db.TimeRushRandomLevel();
    ASSERT_NE(rush, nullptr);
    EXPECT_GE(rush->gemList.size(), 6u);  // six kinds grow from stage 12 on
    EXPECT_GT(rush->width, 0);
    EXPECT_GT(rush->height, 0);

    // Every colour has its flash partner of the same colour.
    const Corvane::FlashGroupSO* flash = db.FindFlashGroup("flash");
    ASSERT_NE(flash, nullptr);
    for (auto& gem : db.Gems()) {
        // Props and gem_palette stand outside the pairing; all other kinds need a partner.
        if (gem->isProps || gem->name == "gem_palette") continue;
        const Corvane::GemSO* partner = flash->FindMatchFlashGem(gem.get());
        ASSERT_NE(partner, nullptr) << gem->name;
        // Dropping the first four characters takes off "gem_", so gem_red has to pair with
        // gem_flash_red.
        EXPECT_EQ(partner->name, "gem_flash_" + gem->name.substr(4));
        // The way back has to reach the very same object. Two colours that shared one flash gem
        // would fail here, as the return can lead to only one of them.
        EXPECT_EQ(flash->FindMatchColorGem(partner), gem.get());
    }

    for (const char* name : {"move", "exchange"}) {
        const Corvane::VisualAnimSO* anim = db.FindVisualAnim(name);
        ASSERT_NE(anim, nullptr) << name;
        EXPECT_GT(anim->animationTime, 0);
        // Curves fall from 1 at time 0 to 0 at time 1, the same rule the loader enforces in the
        // case of a curve that never arrives. The tolerance leaves room for rounding in Evaluate.
        EXPECT_NEAR(anim->animationCurve.Evaluate(0), 1, 1e-3);
        EXPECT_NEAR(anim->animationCurve.Evaluate(1), 0, 1e-3);
    }
}

TEST(ShippedContent, TheLayoutIsReadTopRowFirst) {
    AssetDatabase db;
    ASSERT_FALSE(db.Load(GLIMMER_SOURCE_ASSETS));
    // The heart level's bottom row is empty and its top corners are cut away.
    const Corvane::LevelSO* heart = nullptr;
    // Found by name, so the level may move to another place in the list.
    for (auto* level : db.ClassicLevels())
        if (level->name == "Heartbeat") heart = level;
    ASSERT_NE(heart, nullptr);
    // Row y 0 is the bottom of the board, while the file lists the top row first, so the loader
    // has to turn the order round. Without that the empty row would land at y 9, and the filled
    // cell expected there would be missing.
    for (int x = 0; x < 10; ++x) EXPECT_EQ(heart->GetLevelGridPosition(x, 0).gemSO, nullptr);
    EXPECT_EQ(heart->GetLevelGridPosition(0, 9).gemSO, nullptr);
    // The neighbour is filled, which shows that the empty cell beside it is a cut corner and not
    // part of an empty row.
    EXPECT_NE(heart->GetLevelGridPosition(1, 9).gemSO, nullptr);
}

TEST(ShippedContent, EveryOccasionHasItsSoundsAndBothSwitchesExist) {
    AssetDatabase db;
    ASSERT_FALSE(db.Load(GLIMMER_SOURCE_ASSETS));
    const Corvane::SoundCollectionSO& sounds = db.SoundCollection();
    // These strings have to match the collection's own keys letter for letter, GemGridDestory
    // included. Respelling one here alone makes the lookup miss.
    for (const char* list : {"backgroundMusic", "GemGridDestory", "GemGridBulkDestory", "StageClear", "LevelUp", "GameOver",
                             "ScoreBeep", "UIAction", "Refuse", "PropHammer", "PropBomb", "PropFlash", "PropFreeze", "PropReorder", "BlockPickUp", "BlockDrop", "BlockLineClear", "BlockGameOver"}) {
        ASSERT_NE(sounds.List(list), nullptr) << list;
        EXPECT_FALSE(sounds.List(list)->empty()) << list;
    }
    // The lookup by string and the member have to give the same sounds, so code may use either.
    EXPECT_EQ(sounds.GemGridDestory, *sounds.List("GemGridDestory"));
    for (const Corvane::SoundSO* music : sounds.backgroundMusic) {
        EXPECT_EQ(music->audioType, Corvane::AudioType::Music);
        EXPECT_TRUE(music->Loop);
    }
    for (const Corvane::SoundSO* pop : sounds.GemGridDestory) EXPECT_EQ(pop->audioType, Corvane::AudioType::SFX) << pop->name;
    // Each tier is compared with the one before, so the test depends on the order in which
    // PraiseTiers returns them.
    float previousPitch = 0;
    for (const Corvane::PriaseSO* tier : db.PraiseTiers()) {
        ASSERT_NE(tier->soundSO, nullptr) << tier->praiseText;
        EXPECT_GT(tier->soundSO->Pitch, previousPitch) << "the higher tiers ring higher";
        previousPitch = tier->soundSO->Pitch;
    }
    for (const char* name : {"music", "sound"}) {
        const Corvane::SettingSO* setting = db.FindSetting(name);
        ASSERT_NE(setting, nullptr) << name;
        EXPECT_NE(setting->spriteEnable, nullptr);
        // With the same picture for both states a player could not tell on from off.
        EXPECT_NE(setting->spriteEnable, setting->spriteDisable);
    }
}

TEST(AssetFolder, ExplicitFolderWinsElseTheOneBesideTheProgram) {
    // The given folder comes back unchanged although nothing here creates it, so resolving a
    // folder does not include a check that it exists.
    EXPECT_EQ(AssetDatabase::ResolveFolder("/some/where", ""), "/some/where");
    // With nothing given the result depends on where the program lies, so the test looks for a
    // known file inside it instead of comparing paths.
    EXPECT_TRUE(fs::exists(fs::path(AssetDatabase::ResolveFolder("", "")) / "gems.json"));
}

// A copy of the shipped content with one file replaced.
class BrokenContent : public Testing::WorldFixture {
protected:
    void SetUp() override {
        // The base class goes first, because dataDir comes from it.
        WorldFixture::SetUp();
        folder = dataDir / "assets";
        fs::create_directories(folder);
        // The copy is flat: the iterator does not descend, and copy_file fails on a subfolder, so
        // the shipped folder has to hold plain files only.
        for (auto& entry : fs::directory_iterator(GLIMMER_SOURCE_ASSETS))
            fs::copy_file(entry.path(), folder / entry.path().filename());
    }
    // Opening the stream empties the file, so the text replaces all of it. The temporary is closed
    // at the end of the statement, which puts the text in place before Load reads it.
    void Write(const std::string& file, const std::string& text) { std::ofstream(folder / file) << text; }

    // Places the entry under test before a valid gem_blue, so its faults are reported as gems[0].
    // A repeated name shows only at the second entry, which is why that case expects gems[1].
    static std::string Gems(const std::string& firstEntry) {
        return R"({"gems": [)" + firstEntry + R"(, {"name": "gem_blue", "sprite": "gem_blue", "explotionColor": "#0000FF"}]})";
    }
    // Wraps a level as classic[0] with a valid random level beside it, so the level is the only
    // faulty part. The kinds in the legend are found in the shipped gems.json, which stays
    // untouched while levels.json is replaced.
    static std::string Levels(const std::string& firstLevel) {
        return R"({"legend": {"R": "gem_red", "B": "gem_blue"}, "classic": [)" + firstLevel +
               R"(], "random": {"name": "Endless", "gems": ["gem_red"], "width": 3, "height": 2}})";
    }

    fs::path folder;
};

constexpr const char* kRed = R"({"name": "gem_red", "sprite": "gem_red", "explotionColor": "#FF0000"})";

TEST_F(BrokenContent, EachFaultGivesOneLineNamingFileEntryAndField) {
    struct Case {
        // The label for the trace when a case fails.
        const char* what;
        std::string file, text;
        // Pieces that all have to occur in the message, in whatever order, so the words between
        // them may change without breaking the test.
        std::vector<std::string> expected;
    };
    // One file is replaced per case, though the fault can lie between two: the praise case asks
    // for a sound that the shipped sounds.json lacks. Of the layouts, Stuck is RBR above BRB,
    // where every neighbour to the side, above or below is of the other kind. Apart is R.R above
    // .R., where the reds meet only at corners or across a hole. Neither has two touching gems of
    // one kind, so no first move exists and both are refused.
    const std::vector<Case> cases = {
        {"missing field", "gems.json", Gems(R"({"name": "gem_red", "explotionColor": "#FF0000"})"),
         {"gems.json", "gems[0] \"gem_red\"", "missing field \"sprite\""}},
        {"wrong type", "gems.json", Gems(R"({"name": "gem_red", "sprite": "gem_red", "isProps": "yes", "explotionColor": "#FF0000"})"),
         {"gems[0] \"gem_red\"", "\"isProps\" must be true or false, not string"}},
        {"bad colour", "gems.json", Gems(R"({"name": "gem_red", "sprite": "gem_red", "explotionColor": "red"})"),
         {"gems[0] \"gem_red\"", "\"explotionColor\""}},
        {"repeated name", "gems.json", Gems(R"({"name": "gem_blue", "sprite": "gem_red", "explotionColor": "#FF0000"})"),
         {"gems[1] \"gem_blue\"", "\"name\" repeats"}},
        {"unknown picture", "gems.json", Gems(R"({"name": "gem_red", "sprite": "gem_gold", "explotionColor": "#FF0000"})"),
         {"gems[0] \"gem_red\"", "\"sprite\" names no picture of the art kit: \"gem_gold\""}},
        {"no gem kinds", "gems.json", R"({"gems": []})", {"gems.json", "\"gems\" is empty"}},
        {"not JSON", "gems.json", R"({"gems": [)", {"gems.json", "not valid JSON"}},
        {"too few rows", "levels.json",
         Levels(R"({"name": "Short", "gems": ["gem_red"], "width": 3, "height": 2, "targetScore": 10, "layout": ["RRR"]})"),
         {"levels.json", "classic[0] \"Short\"", "\"layout\" has 1 rows, height is 2"}},
        {"short row", "levels.json",
         Levels(R"({"name": "Narrow", "gems": ["gem_red"], "width": 3, "height": 2, "targetScore": 10, "layout": ["RRR", "RR"]})"),
         {"classic[0] \"Narrow\"", "\"layout[1]\" has 2 cells, width is 3"}},
        {"empty level kinds", "levels.json",
         Levels(R"({"name": "Bare", "gems": [], "width": 3, "height": 2, "targetScore": 10, "layout": ["RRR", "RRR"]})"),
         {"classic[0] \"Bare\"", "\"gems\" is empty"}},
        {"level target of the wrong type", "levels.json",
         Levels(R"({"name": "Odd", "gems": ["gem_red"], "width": 3, "height": 2, "targetScore": "ten", "layout": ["RRR", "RRR"]})"),
         {"classic[0] \"Odd\"", "\"targetScore\" must be a whole number, not string"}},
        {"unknown kind", "levels.json",
         Levels(R"({"name": "Lost", "gems": ["gem_gold"], "width": 3, "height": 2, "targetScore": 1, "layout": ["RRR", "RRR"]})"),
         {"classic[0] \"Lost\"", "\"gems[0]\" names an unknown gem kind \"gem_gold\""}},
        {"unknown layout letter", "levels.json",
         Levels(R"({"name": "Typo", "gems": ["gem_red"], "width": 3, "height": 2, "targetScore": 1, "layout": ["RRR", "RXR"]})"),
         {"classic[0] \"Typo\"", "\"layout[1]\" uses \"X\""}},
        {"layout without a first move", "levels.json",
         Levels(R"({"name": "Stuck", "gems": ["gem_red", "gem_blue"], "width": 3, "height": 2, "targetScore": 1, "layout": ["RBR", "BRB"]})"),
         {"classic[0] \"Stuck\"", "\"layout\" has no two touching gems of one kind"}},
        {"layout whose pairs only meet across a hole or a corner", "levels.json",
         Levels(R"({"name": "Apart", "gems": ["gem_red", "gem_blue"], "width": 3, "height": 2, "targetScore": 1, "layout": ["R.R", ".R."]})"),
         {"classic[0] \"Apart\"", "could never be finished"}},
        {"zero width", "levels.json",
         Levels(R"({"name": "Flat", "gems": ["gem_red"], "width": 0, "height": 2, "targetScore": 1, "layout": ["", ""]})"),
         {"classic[0] \"Flat\"", "\"width\" must be between 1 and 64"}},
        {"random without kinds", "levels.json",
         R"({"legend": {}, "classic": [], "random": {"name": "Endless", "gems": [], "width": 3, "height": 2}})",
         {"levels.json: random", "\"gems\" is empty"}},
        {"time-rush stage with a short layout", "levels.json",
         R"({"legend": {"R": "gem_red"}, "classic": [], "random": {"name": "E", "gems": ["gem_red"], "width": 1, "height": 1},
             "timeRush": {"stages": [{"name": "Rush", "gems": ["gem_red"], "width": 2, "height": 2, "targetScore": 1, "layout": ["RR"]}],
                          "random": {"name": "R", "gems": ["gem_red"], "width": 2, "height": 2}}})",
         {"timeRush.stages[0] \"Rush\"", "\"layout\" has 1 rows"}},
        {"time-rush without its random definition", "levels.json",
         R"({"legend": {}, "classic": [], "random": {"name": "E", "gems": ["gem_red"], "width": 1, "height": 1}, "timeRush": {}})",
         {"levels.json: timeRush", "missing field \"random\""}},
        {"curve that never arrives", "visual_anims.json",
         R"({"move": {"animationTime": 0.2, "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0.5}]}, "exchange": {"animationTime": 0.2, "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}})",
         {"visual_anims.json: \"move\"", "run from 1 at time 0 to 0 at time 1"}},
        {"sound of no kit clip", "sounds.json", R"({"sounds": [{"name": "boom", "Clip": "explosion"}], "lists": {}})",
         {"sounds.json: sounds[0] \"boom\"", "\"Clip\" names no sound of the sound kit: \"explosion\""}},
        {"sound of an unknown type", "sounds.json", R"({"sounds": [{"name": "p", "Clip": "pop", "audioType": "Voice"}], "lists": {}})",
         {"sounds[0] \"p\"", "\"audioType\" must be \"SFX\" or \"Music\""}},
        {"sound too loud", "sounds.json", R"({"sounds": [{"name": "p", "Clip": "pop", "Volume": 3}], "lists": {}})",
         {"sounds[0] \"p\"", "\"Volume\" must be between 0 and 1"}},
        {"list naming an unknown sound", "sounds.json", R"({"sounds": [{"name": "p", "Clip": "pop"}], "lists": {"UIAction": ["p", "q"]}})",
         {"sounds.json: lists.UIAction[1]", "unknown sound \"q\""}},
        {"praise naming no sound", "praise.json",
         R"({"tiers": [{"count": 5, "praiseText": "Nice", "sprite": "praise_nice", "sound": "praise"}]})",
         {"praise.json: tiers[0]", "sounds.json has no sound named 'praise'"}},
        {"switch with an unknown icon", "settings.json",
         R"({"settings": [{"settingName": "music", "spriteEnable": "icon_music_on", "spriteDisable": "icon_mute"}]})",
         {"settings.json: settings[0]", "no picture of the art kit: \"icon_mute\""}},
        {"switch named twice", "settings.json",
         R"({"settings": [{"settingName": "sound", "spriteEnable": "icon_sound_on", "spriteDisable": "icon_sound_off"},
                          {"settingName": "sound", "spriteEnable": "icon_sound_on", "spriteDisable": "icon_sound_off"}]})",
         {"settings[1]", "\"settingName\" repeats"}},
        {"flash group of unequal lists", "props.json",
         R"({"flashGroups": [{"name": "flash", "colorGems": ["gem_red", "gem_blue"], "flashGems": ["gem_flash_red"]}]})",
         {"props.json: flashGroups[0] \"flash\"", "must be of equal length, not 2 and 1"}},
        {"flash group pairing two colours", "props.json",
         R"({"flashGroups": [{"name": "flash", "colorGems": ["gem_red"], "flashGems": ["gem_blue"]}]})",
         {"flashGroups[0] \"flash\"", "\"flashGems[0]\" names a gem kind that is not a prop gem"}},
        {"flash group with an unknown kind", "props.json",
         R"({"flashGroups": [{"name": "flash", "colorGems": ["gem_gold"], "flashGems": ["gem_flash_red"]}]})",
         {"flashGroups[0] \"flash\"", "\"colorGems[0]\" names an unknown gem kind \"gem_gold\""}},
        {"missing curve", "visual_anims.json", R"({"move": {"animationTime": 0.2, "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}})",
         {"visual_anims.json", "missing field \"exchange\""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Brings back every shipped file, so the fault of the case before is gone. Without
        // overwrite_existing copy_file fails on files that are already there.
        for (auto& entry : fs::directory_iterator(GLIMMER_SOURCE_ASSETS))
            fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::overwrite_existing);
        Write(c.file, c.text);
        // A new database for each case, so IsLoaded below speaks of this load alone.
        AssetDatabase db;
        auto error = db.Load(folder.string());
        // The lines below dereference the error, so a load that wrongly succeeds has to end the
        // test here.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->find('\n'), std::string::npos) << *error;
        for (const std::string& part : c.expected) EXPECT_THAT(*error, HasSubstr(part));
        EXPECT_FALSE(db.IsLoaded());
    }
}

TEST_F(BrokenContent, AFileThatIsNotRegularIsAContentErrorNotAHang) {
    // A FIFO would block the start for ever and a device would be read until memory runs out.
    struct Case {
        const char* file;
        // Gets the path of the removed file and puts something else in its place.
        std::function<void(const fs::path&)> make;
    } cases[] = {
        {"gems.json", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
        {"sounds.json", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); }},
        {"praise.json", [](const fs::path& p) { fs::create_directories(p); }},
        {"levels.json", [](const fs::path& p) {
             // This one is a regular file, but one byte over the limit, and has to be refused with
             // the same wording as the others.
             std::ofstream(p) << std::string(AssetDatabase::kMaxFileBytes + 1, ' ');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        for (auto& entry : fs::directory_iterator(GLIMMER_SOURCE_ASSETS))
            fs::copy_file(entry.path(), folder / entry.path().filename(), fs::copy_options::overwrite_existing);
        // mkfifo and create_symlink fail when the name is taken, so the copied file has to go
        // first.
        fs::remove(folder / c.file);
        c.make(folder / c.file);
        AssetDatabase db;
        auto error = db.Load(folder.string());
        ASSERT_TRUE(error);
        EXPECT_THAT(*error, HasSubstr(c.file));
        // The open bracket is part of the match, so the message has to go on with a reason after
        // it.
        EXPECT_THAT(*error, HasSubstr("cannot be read ("));
        EXPECT_EQ(error->find('\n'), std::string::npos) << *error;
        // Takes away the folder as well as the files, and for the link removes the link itself,
        // not /dev/zero. Left in place, these would get in the way of the copying at the start of
        // the next round.
        fs::remove_all(folder / c.file);
    }
}

TEST_F(BrokenContent, AFailedLoadKeepsWhatWasLoadedBefore) {
    AssetDatabase db;
    ASSERT_FALSE(db.Load(folder.string()));
    const auto* red = db.FindGem("gem_red");
    // Only levels.json is missing. The gems can still be read, so a load that stored them as it
    // went would replace the old ones before it failed.
    fs::remove(folder / "levels.json");
    auto error = db.Load(folder.string());
    ASSERT_TRUE(error);
    EXPECT_THAT(*error, HasSubstr("levels.json"));
    EXPECT_THAT(*error, HasSubstr("cannot be read"));
    // The same address, not just the same name: pointers handed out after the first load have to
    // stay good when a later one fails.
    EXPECT_EQ(db.FindGem("gem_red"), red);
    EXPECT_GE(db.ClassicLevels().size(), 10u);
}

}  // namespace
