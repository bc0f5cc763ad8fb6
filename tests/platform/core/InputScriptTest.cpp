/*
 * Feeds short text scripts through the parser, the file loader and the frame-by-frame replay, then
 * checks the state dump of a running world. Parsing gives either a script holding its events or a
 * false result with an error text that names the source and the line. The replay tests hook the
 * world's input polling: BeginFrame opens the frame, Apply hands over the events due in it, and
 * the Input queries show what arrived. Step drives the frames, so the frame numbers in the scripts
 * count from the start of the test's world.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "platform/core/InputScript.h"
#include "platform/core/StateDump.h"
#include "support/PresentationFixture.h"

using namespace Engine;

namespace {

// Adds nothing to the presentation fixture; the name groups the tests.
class InputScriptTest : public Testing::PresentationFixture {};

TEST_F(InputScriptTest, MalformedLinesAreRejectedNamingTheLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"1 down 10 20\n2 dwn 10 20", "line 2: unknown event 'dwn'"},
        {"x down 10 20", "line 1: the frame must be a whole number"},
        {"0 down 10 20", "line 1: the frame must be a whole number"},
        {"1.5 down 10 20", "line 1: the frame must be a whole number"},
        {"\n# comment\n3 up 10", "line 3: 'up' needs X and Y"},
        {"3 move 10 abc", "line 1: X and Y must be numbers"},
        {"3 key", "line 1: 'key' needs one key name"},
        {"3 key hyperspace", "line 1: unknown key 'hyperspace'"},
        {"3 pause now", "line 1: 'pause' takes no arguments"},
        {"7", "line 1: missing event"},
        {"1e3 down 10 20", "line 1: the frame must be a whole number"},
        {"0x10 down 10 20", "line 1: the frame must be a whole number"},
        {"16777217.5 down 10 20", "line 1: the frame must be a whole number"},
        {"+5 down 10 20", "line 1: the frame must be a whole number"},
        {"99999999999999999999 down 10 20", "line 1: the frame must be a whole number"},
        {"3 down nan 20", "line 1: X and Y must be numbers"},
        {"3 down 10 inf", "line 1: X and Y must be numbers"},
        {"3 down 0x10 20", "line 1: X and Y must be numbers"},
        {"3 down +5 20", "line 1: X and Y must be numbers"},
        {"3 down 1.2.3 20", "line 1: X and Y must be numbers"},
        {"3 down 1e 20", "line 1: X and Y must be numbers"},
        {"3 down 1e39 20", "line 1: X and Y must be numbers"},
        {"3 down . 20", "line 1: X and Y must be numbers"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "script.txt", error)) << c.text;
        // A search rather than a comparison, because the message goes on to quote the bad line
        // after the part listed in the table.
        EXPECT_NE(error.find(std::string("script.txt ") + c.message), std::string::npos) << error;
    }
    std::string error;
    // Seven lines give five events, since the comment and the blank line yield none. The carriage
    // return after the first event is tolerated, the key name is accepted in capitals, and two
    // events may share frame 6.
    auto ok = InputScript::Parse("# a click\n\n5 down 1 2\r\n6 up 1.5 2\n6 key ESCAPE\n9 pause\n10 resume\n", "s", error);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->events().size(), 5u);
    EXPECT_EQ(ok->LastFrame(), 10);
    // 16777216 is 2^24; the next integer has no float of its own and would round back to it. A
    // plus sign is accepted inside the exponent, so -3.25E+1 reads as -32.5.
    auto late = InputScript::Parse("16777216 move .5 -3.25E+1\n16777217 move 1e1 -2\n", "s", error);
    ASSERT_TRUE(late) << error;
    EXPECT_EQ(late->LastFrame(), 16777217);  // exact, where a float would round
    ASSERT_EQ(late->events().size(), 2u);
    EXPECT_EQ(late->events()[0].x, 0.5f);
    EXPECT_EQ(late->events()[0].y, -32.5f);
    EXPECT_EQ(late->events()[1].x, 10.f);
    EXPECT_FALSE(InputScript::Load((dataDir / "none.txt").string(), error));
    EXPECT_NE(error.find("none.txt"), std::string::npos);
}

TEST_F(InputScriptTest, ABadLineIsQuotedUpToItsFirst120Characters) {
    std::string tail(100000, 'z');
    // "5 down 10 " has 10 characters and the y run 110, so the quoted 120 end exactly where the z
    // run begins. One character more or less would break the match on the closing dots.
    std::string line = "5 down 10 " + std::string(110, 'y') + tail;
    std::string error;
    EXPECT_FALSE(InputScript::Parse("1 up 1 1\n" + line + "\n", "s", error));
    EXPECT_NE(error.find("s line 2: X and Y must be numbers in '" + line.substr(0, 120) + "...'"), std::string::npos) << error;
    // The search above would still succeed if the long tail appeared elsewhere in the message; the
    // size limit rules that out.
    EXPECT_LT(error.size(), 200u);
}

TEST_F(InputScriptTest, OnlyARegularFileOfBoundedSizeIsRead) {
    // mkfifo does not create parent folders, so the data folder has to exist first.
    std::filesystem::create_directories(dataDir);
    std::string fifo = (dataDir / "fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    struct Case {
        std::string path, reason;
    } cases[] = {
        {fifo, "it is not a regular file"},  // a FIFO would block the start for ever
        {"/dev/zero", "it is not a regular file"},  // it would read until memory runs out
        {dataDir.string(), "it is not a regular file"},
        {(dataDir / "none.txt").string(), "there is no such file"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Load(c.path, error)) << c.path;
        EXPECT_EQ(error, "input script '" + c.path + "' could not be read (" + c.reason + ")");
    }
}

TEST_F(InputScriptTest, ReplayMovesACursorThroughTheEventsInOrder) {
    std::string error;
    // The script is written out of frame order on purpose: frame 4 comes before frame 2. Replay
    // needs the events sorted by frame, with the two moves of frame 2 left in their written order.
    auto script = InputScript::Parse("4 move 1 1\n2 move 2 2\n2 move 3 3\n7 move 4 4\n9 move 5 5\n", "s", error);
    ASSERT_TRUE(script) << error;
    std::vector<float> moves;
    // Notes where the pointer stands after each applied frame, including frames in which nothing
    // was due.
    auto apply = [&](int64_t frame) {
        script->Apply(frame);
        moves.push_back(Input::mousePosition().x);
    };
    apply(1);
    EXPECT_EQ(script->Pending(), 5u);
    apply(2);  // both moves of frame 2, in the order written: the last one is where the pointer is
    EXPECT_EQ(script->Pending(), 3u);
    apply(3);
    apply(4);
    EXPECT_EQ(script->Pending(), 2u);
    apply(8);  // frame 7 was never applied: its event is passed over, not replayed late
    EXPECT_EQ(script->Pending(), 1u);
    apply(9);
    EXPECT_EQ(script->Pending(), 0u);
    // Frame 1 leaves the pointer at 0, frame 2 ends at 3, frame 3 keeps it, and frame 4 moves it
    // to 1. Frame 8 skips the move to 4 that belonged to frame 7, so 1 stays until frame 9 sets 5.
    EXPECT_EQ(moves, (std::vector<float>{0, 3, 3, 1, 1, 5}));
}

// Keeps the pause callbacks in order, true for a pause and false for a resume, so a repeated or
// missing call shows up in the comparison.
struct PauseProbe : Component {
    std::vector<bool> calls;
    void OnApplicationPause(bool paused) override { calls.push_back(paused); }
};

TEST_F(InputScriptTest, ReplayFeedsPointerKeysAndPauses) {
    std::string error;
    auto script = InputScript::Parse("2 down 100 12\n3 up 100 12\n3 key escape\n4 pause\n5 resume\n", "s", error);
    ASSERT_TRUE(script) << error;
    auto* probe = GameObject::Create("Probe")->AddComponent<PauseProbe>();
    std::vector<std::string> seen;
    // BeginFrame has to run before Apply: it clears the down and up edges of the frame before, and
    // would wipe out fresh ones if it came second.
    world().hooks.pollInput = [&] {
        Input::BeginFrame();
        script->Apply(Time::frameCount);
        if (Input::GetMouseButtonDown(0)) seen.push_back("down y=" + std::to_string(static_cast<int>(Input::mousePosition().y)));
        if (Input::GetMouseButtonUp(0)) seen.push_back("up");
        if (Input::GetKeyDown(KeyCode::Escape)) seen.push_back("escape");
        // A key event lasts one frame. Escape goes down in frame 3, so if it were still held in
        // frame 4 this would add an entry that the expected list lacks.
        if (Input::GetKey(KeyCode::Escape) && Time::frameCount == 4) seen.push_back("still held");
    };
    Step(6);
    // Window y 12 is 12 pixels from the top of an 812-pixel screen.
    EXPECT_EQ(seen, (std::vector<std::string>{"down y=800", "up", "escape"}));
    EXPECT_EQ(probe->calls, (std::vector<bool>{true, false}));
}

TEST_F(InputScriptTest, ShiftPrefixHoldsShiftWithTheKeyForOneFrame) {
    std::string error;
    // The two tabs sit in neighbouring frames: if Shift stayed down past frame 2, the tab of frame
    // 3 would be logged as shift+tab. The key name 2 stands for the digit key.
    auto script = InputScript::Parse("2 key shift+tab\n3 key tab\n4 key 2\n", "s", error);
    ASSERT_TRUE(script) << error;
    std::vector<std::string> seen;
    world().hooks.pollInput = [&] {
        Input::BeginFrame();
        script->Apply(Time::frameCount);
        if (Input::GetKeyDown(KeyCode::Tab)) seen.push_back(Input::GetKey(KeyCode::Shift) ? "shift+tab" : "tab");
        if (Input::GetKeyDown(KeyCode::Alpha2)) seen.push_back("2");
    };
    Step(5);
    EXPECT_EQ(seen, (std::vector<std::string>{"shift+tab", "tab", "2"}));
    // The prefix alone is no key, so the line is refused.
    EXPECT_FALSE(InputScript::Parse("2 key shift+", "s", error));
}

// A component that is also a state writer: CollectState finds it in the world and lets it add its
// own section at the root of the dump.
struct BoardProbe : Component, IStateWriter {
    void WriteState(nlohmann::json& root) const override { root["probe"] = {{"cells", 3}}; }
};

TEST_F(InputScriptTest, StateDumpListsInteractableButtonsInWindowPixelsAndSections) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    // Builds a 100 by 40 button under the canvas. The anchor space has y pointing up, so -20
    // places it 20 below the top edge, which the dump reports as a window y of 20.
    auto make = [&](const std::string& name, bool interactable) {
        auto* o = GameObject::Create(name, &canvas->transform);
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetAnchor({0, 1});  // top-left corner
        rt->anchoredPosition = {10, -20};
        rt->sizeDelta = {100, 40};
        o->AddComponent<UI::Image>();
        o->AddComponent<UI::Button>()->interactable = interactable;
        return o;
    };
    make("PlayButton", true);
    // This button is active but not interactable, while the next one is interactable but inactive.
    // Each misses one condition, so the dump should list PlayButton alone.
    make("LockedButton", false);
    make("HiddenButton", true)->SetActive(false);
    GameObject::Create("Board")->AddComponent<BoardProbe>();
    Step(2);
    nlohmann::json state = CollectState();
    EXPECT_EQ(state["frame"], 2);
    EXPECT_EQ(state["window"], nlohmann::json::parse("[375, 812]"));
    ASSERT_EQ(state["buttons"].size(), 1u);
    EXPECT_EQ(state["buttons"][0]["name"], "PlayButton");
    EXPECT_EQ(state["buttons"][0]["rect"], nlohmann::json::parse("[10.0, 20.0, 100.0, 40.0]"));
    EXPECT_EQ(state["probe"]["cells"], 3);
}

}  // namespace
