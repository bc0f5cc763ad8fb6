#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/core/UI.h"
#include "support/WorldFixture.h"

namespace Testing {

// WorldFixture plus a 375 x 812 screen, the UI event routing in the frame, and pointer helpers.
// Pointer helpers take screen pixels (origin bottom-left) and act on the next Step().
class PresentationFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        world().hooks.pollInput = [this] {
            Engine::Input::BeginFrame();
            for (auto& f : pending_) f();
            pending_.clear();
            Engine::EventSystem::Process();
        };
    }

    // Queues input for the next frame.
    void Queue(std::function<void()> f) { pending_.push_back(std::move(f)); }
    void MouseDown(Engine::Vector2 p) {
        Queue([p] {
            Engine::Input::SetMousePosition(p);
            Engine::Input::PressMouseButton(0);
        });
    }
    void MouseUp(Engine::Vector2 p) {
        Queue([p] {
            Engine::Input::SetMousePosition(p);
            Engine::Input::ReleaseMouseButton(0);
        });
    }
    // Press in one frame, release in the next.
    void Click(Engine::Vector2 p) {
        MouseDown(p);
        Step();
        MouseUp(p);
        Step();
    }
    // Clicks the centre of the named object's rectangle.
    void ClickObject(const std::string& name) {
        Engine::GameObject* o = world().Find(name);
        ASSERT_NE(o, nullptr) << name;
        auto* rt = o->GetComponent<Engine::RectTransform>();
        ASSERT_NE(rt, nullptr) << name;
        Engine::Rect r = rt->ScreenRect();
        Click({r.x + r.width / 2, r.y + r.height / 2});
    }

    // A 100 x 50 button centred at point `at` of its parent's rectangle (anchored bottom-left),
    // recording its clicks by name.
    Engine::UI::Button* MakeButton(const std::string& name, Engine::Vector2 at, Engine::GameObject* parent) {
        auto* o = Engine::GameObject::Create(name, &parent->transform);
        auto* rt = o->AddComponent<Engine::RectTransform>();
        rt->SetAnchor({0, 0});
        rt->pivot = {0.5f, 0.5f};
        rt->anchoredPosition = at;
        rt->sizeDelta = {100, 50};
        o->AddComponent<Engine::UI::Image>();
        auto* b = o->AddComponent<Engine::UI::Button>();
        b->AddListener([this, name] { clicks.push_back(name); });
        return b;
    }
    std::vector<std::string> clicks;

private:
    std::vector<std::function<void()>> pending_;
};

}  // namespace Testing
