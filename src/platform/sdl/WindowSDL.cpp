/*
 * Opens the game's SDL window with its renderer, then turns SDL's event queue into Input state,
 * pause notices and a quit request. Open builds things in a fixed order: video subsystem, window,
 * renderer. A failure at any step fills `error` and returns null, so a Window handed to a caller
 * has both parts PollEvents relies on. PollEvents also refreshes Screen's pixel size and records
 * the windowed size that placement() later reports. The kBrowser constant switches off the desktop
 * handling of quit, focus and size events.
 */
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/sdl/RendererImpl.h"
#include "platform/core/Screen.h"
#include "platform/sdl/Window.h"
#include "platform/core/World.h"

namespace Engine {

namespace {
#ifdef __EMSCRIPTEN__
// In the browser the page's frame loop owns the pause: a hidden page gets no frames, so its
// visibility is handled the moment it changes (app/WebFrameLoop.cpp), and focus comes and goes
// with every click outside the canvas. A finger is the touch input and never also a mouse; the
// last kind of input used decides which path the game reads.
constexpr bool kBrowser = true;
#else
constexpr bool kBrowser = false;
#endif
// Used twice: as the smallest size the user can drag the window to, and as the least remembered
// size Open accepts.
constexpr int kMinWidth = 180, kMinHeight = 320;
}  // namespace

// Owns the native window. The handle stays null when creation fails, hence the check in the
// destructor.
struct Window::Sdl {
    SDL_Window* window = nullptr;
    bool fullscreen = false;
    int windowedWidth = 0, windowedHeight = 0;
    ~Sdl() {
        if (window) SDL_DestroyWindow(window);
    }
};

std::unique_ptr<Window> Window::Open(int designWidth, int designHeight, std::string& error,
                                     const Placement& remembered) {
    SDL_SetHint(SDL_HINT_VIDEO_HIGHDPI_DISABLED, "0");
    // Without this SDL also sends made-up mouse events for each touch, and one tap would reach
    // Input twice.
    if (kBrowser) SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display: ") + SDL_GetError();
        return nullptr;
    }
    int w = designWidth, h = designHeight;
    SDL_Rect usable{0, 0, 0, 0};
    // If the query fails, `usable` stays zero: the design size is kept and the fit test below
    // passes.
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
        // The tighter axis wins, with 8% of the usable height left free. A 375 x 812 design on a
        // 1920 x 1040 area gives min(5.12, 1.178) = 1.178, so the window is 442 x 957.
        float s = std::min(usable.w / static_cast<float>(designWidth), usable.h * 0.92f / designHeight);
        s = std::clamp(s, 0.5f, 3.f);
        w = static_cast<int>(std::lround(designWidth * s));
        h = static_cast<int>(std::lround(designHeight * s));
    }
    // A remembered size is used while it still fits the desktop (a smaller monitor, a changed layout).
    bool fits = usable.h <= 0 || (remembered.width <= usable.w && remembered.height <= usable.h);
    // The default 0 x 0 fails here, so no separate "nothing remembered" test is needed. Both sides
    // must reach the minimum: 300 x 300 is refused because 300 < 320.
    if (remembered.width >= kMinWidth && remembered.height >= kMinHeight && fits) {
        w = remembered.width;
        h = remembered.height;
    }
    // The constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<Window> win(new Window());
    win->sdl_ = std::make_unique<Sdl>();
    win->sdl_->window = SDL_CreateWindow("Glimmerloom", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                             // else the WebGL renderer re-creates it, hiding it once
                                             (kBrowser ? SDL_WINDOW_OPENGL : 0));
    // From here on an early return destroys `win`, and its destructor shuts down the video
    // subsystem.
    if (!win->sdl_->window) {
        error = std::string("window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(win->sdl_->window, kMinWidth, kMinHeight);
    // Stored before fullscreen is entered, so placement() has a windowed size even if the player
    // never leaves fullscreen.
    win->sdl_->windowedWidth = w;
    win->sdl_->windowedHeight = h;
    // A new window starts with the flag false, so a single toggle enters fullscreen.
    if (remembered.fullscreen) win->ToggleFullscreen();
    auto impl = std::make_unique<Renderer::Impl>();
    impl->window = win->sdl_->window;
    impl->renderer = SDL_CreateRenderer(win->sdl_->window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // Falls back to software drawing when no accelerated renderer can be created.
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(win->sdl_->window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) {
        error = std::string("renderer: ") + SDL_GetError();
        return nullptr;
    }
    std::string initError;
    // `impl` is declared after `win`, so on failure it is destroyed first, while the window still
    // exists.
    if (!impl->Init(&initError)) {
        error = initError;
        return nullptr;
    }
    win->renderer_.reset(new Renderer(std::move(impl)));
    // Only a first answer; PollEvents sets it to true once a finger event is accepted.
    Input::touchSupported = SDL_GetNumTouchDevices() > 0;
    return win;
}

// The order matters: the renderer draws into the window, and the window needs the video subsystem
// to be destroyed.
Window::~Window() {
    renderer_.reset();
    sdl_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// The flag has already changed when PollEvents reads the resulting size event, so the fullscreen
// size is not recorded as the windowed one.
void Window::ToggleFullscreen() {
    sdl_->fullscreen = !sdl_->fullscreen;
    SDL_SetWindowFullscreen(sdl_->window, sdl_->fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

Window::Placement Window::placement() const {
    return {sdl_->windowedWidth, sdl_->windowedHeight, sdl_->fullscreen};
}

namespace {

// Keys are matched by the character of the active layout, not by position. Both Shift keys share
// one code, as do main and keypad digits. Unlisted keys give None, which PollEvents drops.
KeyCode MapKey(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_AC_BACK: return KeyCode::Back;
        case SDLK_F11: return KeyCode::F11;
        case SDLK_F3: return KeyCode::F3;
        case SDLK_F4: return KeyCode::F4;
        case SDLK_g: return KeyCode::G;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return KeyCode::Shift;
        case SDLK_1: case SDLK_KP_1: return KeyCode::Alpha1;
        case SDLK_2: case SDLK_KP_2: return KeyCode::Alpha2;
        case SDLK_3: case SDLK_KP_3: return KeyCode::Alpha3;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_RETURN: case SDLK_KP_ENTER: return KeyCode::Return;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_LEFT: return KeyCode::Left;
        case SDLK_RIGHT: return KeyCode::Right;
        case SDLK_UP: return KeyCode::Up;
        case SDLK_DOWN: return KeyCode::Down;
        default: return KeyCode::None;
    }
}

// SDL counts left, middle, right as 1, 2, 3, while Input gets left 0, right 1, middle 2. Other
// buttons give -1 and only move the pointer.
int MapButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

}  // namespace

void Window::PollEvents() {
    // Window points to drawable pixels (they differ on high-DPI screens), y flipped to point up.
    int ww = 1, wh = 1, pw = 1, ph = 1;
    SDL_GetWindowSize(sdl_->window, &ww, &wh);
    SDL_GetRendererOutputSize(static_cast<SDL_Renderer*>(renderer_->impl_->renderer), &pw, &ph);
    Screen::width = pw;
    Screen::height = ph;
    // With a 400 x 800 window and 800 x 1600 pixels, a click at (100, 200) becomes (200, 1200).
    // The max guards against dividing by zero.
    auto toScreen = [&](float x, float y) {
        return Vector2{x * pw / std::max(1, ww), ph - y * ph / std::max(1, wh)};
    };
    // Passes on changes only: minimising can report both a lost focus and a minimise, and
    // components should hear of one pause.
    auto pause = [&](bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        World::Instance().SendApplicationPause(paused);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                if (kBrowser) break;  // a page closing is its visibility change
                // Like a phone sending the game to the background: save before leaving.
                paused_ = false;
                pause(true);
                Application::Quit();
                break;
            case SDL_WINDOWEVENT:
                if (kBrowser) break;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED) pause(true);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_RESTORED) pause(false);
                // Maximised and minimised sizes are skipped too, so the remembered size is the
                // last ordinary one.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !sdl_->fullscreen &&
                    !(SDL_GetWindowFlags(sdl_->window) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))) {
                    sdl_->windowedWidth = e.window.data1;
                    sdl_->windowedHeight = e.window.data2;
                }
                break;
            case SDL_KEYDOWN:
                // Holding a key sends repeated key-down events; without this, holding F11 would
                // keep flipping fullscreen.
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) ToggleFullscreen();
                if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) Input::PressKey(k);
                break;
            case SDL_KEYUP:
                if (KeyCode k = MapKey(e.key.keysym.sym); k != KeyCode::None) Input::ReleaseKey(k);
                break;
            case SDL_MOUSEMOTION:
                Input::SetMousePosition(toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONDOWN:
                // The position is set before the press, so the press belongs to where the click
                // happened.
                Input::SetMousePosition(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                if (int b = MapButton(e.button.button); b >= 0) Input::PressMouseButton(b);
                if (kBrowser) Application::isMobilePlatform = false;
                break;
            case SDL_MOUSEBUTTONUP:
                Input::SetMousePosition(toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                if (int b = MapButton(e.button.button); b >= 0) Input::ReleaseMouseButton(b);
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // Only the first finger down counts until it lifts; the others are ignored.
                if (e.type == SDL_FINGERDOWN && !primaryFinger_) primaryFinger_ = static_cast<int64_t>(e.tfinger.fingerId);
                // An empty optional equals no id, so a finger still down after the first one
                // lifted stays ignored until it touches down anew.
                if (primaryFinger_ != static_cast<int64_t>(e.tfinger.fingerId)) break;
                if (e.type == SDL_FINGERUP) primaryFinger_.reset();
                // Finger coordinates run from 0 to 1 across the window, so they scale by the pixel
                // size directly instead of through toScreen. On 800 x 1600 pixels, (0.25, 0.75)
                // becomes (200, 400).
                Vector2 p{e.tfinger.x * pw, ph - e.tfinger.y * ph};
                TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                                   : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                            : TouchPhase::Moved;
                Input::FeedTouch(static_cast<int>(e.tfinger.fingerId), phase, p);
                Input::touchSupported = true;
                if (kBrowser) Application::isMobilePlatform = true;
                break;
            }
            default:
                break;
        }
    }
}

}  // namespace Engine
