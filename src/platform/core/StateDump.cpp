/*
 * Builds the JSON dump from the active scene, clock, screen and buttons, then lets each state
 * writer add to the same root.
 */
#include "platform/core/StateDump.h"

#include <cmath>

#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/UI.h"
#include "platform/core/World.h"

namespace Engine {

namespace {
// Computes in double so that the JSON shows short numbers: 12.34 becomes 123.4, then 123, then
// 12.3.
double Round1(float v) { return std::round(v * 10.0) / 10.0; }
}  // namespace

nlohmann::json CollectState() {
    World& world = World::Instance();
    nlohmann::json root;
    root["scene"] = world.GetActiveScene().name;
    root["frame"] = Time::frameCount;
    root["time"] = std::round(Time::time * 1000.0) / 1000.0;
    root["window"] = {Screen::width, Screen::height};
    nlohmann::json buttons = nlohmann::json::array();
    for (auto* b : world.FindObjectsOfType<UI::Button>()) {
        if (!b->IsInteractable()) continue;
        // Stays all zero for a button without a RectTransform.
        Rect r{};
        if (auto* rt = b->GetComponent<RectTransform>()) r = rt->WindowRect();
        buttons.push_back({{"name", b->gameObject()->name}, {"rect", {Round1(r.x), Round1(r.y), Round1(r.width), Round1(r.height)}}});
    }
    root["buttons"] = buttons;
    // Writers run last, so one that reuses a key such as "frame" overwrites it.
    for (auto* w : world.FindObjectsOfType<IStateWriter>()) w->WriteState(root);
    return root;
}

}  // namespace Engine
