#pragma once
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace Engine {

// A built-in player for --autoplay: a component of the running scene that plays it through the
// pointer, as a finger would (it never calls the game directly, so every press takes the path a
// player's press takes). Each mode brings its own player: it registers a function that adds the
// player to its scene, and the app calls Drive() in the input step of every frame.
//
// Usage (a mode):  AutoPlayer::Register("BlockPuzzleScene", [] { AddPlayer<BlockAutoPlayer>(); });
//        (a player) void Plan() override { if (auto* b = FindButton("RestartButton")) Tap(b->center); }
class AutoPlayer : public Component {
public:
    // A visible, interactable button: its object name and centre in window pixels (top-left origin).
    struct ButtonSpot {
        std::string name;
        Vector2 center;
    };

    // `addPlayer` runs whenever scene `scene` is running without a player.
    static void Register(const std::string& scene, std::function<void()> addPlayer);
    static bool IsRegistered(const std::string& scene);
    // The input step: adds the scene's player when missing, then lets it act for this frame.
    static void Drive();
    static void ResetRegistry();

    template <class T>
    static T* AddPlayer() {
        return GameObject::Create("AutoPlayer")->AddComponent<T>();
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Called on a frame with nothing queued: queue the next gesture (or Wait to look again later).
    virtual void Plan() = 0;

    // Gestures, one step per frame, in window pixels as the input script takes them.
    void Tap(Vector2 window);
    void Drag(Vector2 from, Vector2 to, int moveFrames = 4);
    // The two halves of a drag, for a player that looks at what it holds before moving on.
    void Press(Vector2 window);
    void MoveAndRelease(Vector2 to, int moveFrames = 4);
    Vector2 Pointer() const { return pointer_; }
    void Wait(int frames);
    bool Busy() const { return !steps_.empty(); }

    // Interactable, active buttons of the scene, and one by name (nullptr-like empty name if none).
    // The list is kept for the frame while nothing comes, goes or switches on or off.
    static const std::vector<ButtonSpot>& Buttons();
    static bool FindButton(const std::string& name, ButtonSpot& spot);
    // Taps the named button when it is there; true if it was.
    bool PressButton(const std::string& name);
    // Taps the first button whose name contains `part` ("Resume"), for dialogs named by their mode.
    bool PressButtonContaining(const std::string& part);
    // A world point in window pixels, through the main camera.
    static Vector2 WorldToWindow(Vector3 world);

private:
    void Act();
    // A tap on the button's centre as it is on the frame of the press.
    void TapButton(const ButtonSpot& spot);
    std::deque<std::function<void()>> steps_;
    Vector2 pointer_;  // where the last queued step leaves the pointer
};

}  // namespace Engine
