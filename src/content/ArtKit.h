#pragma once
// The game's pictures, drawn by code (no image files) and handed out by name:
//
//   Engine::SpriteRef gem = Corvane::ArtKit::Get("gem_red");
//
// A picture is drawn the first time it is asked for and kept; Build() draws them all at once,
// BuildInBackground() on a worker beside the frames. Every picture has a transparent background and is drawn large (a gem is 128 px)
// with anti-aliased edges, so it stays crisp when scaled. Sizes:
// - board pictures (gems, prop gems, block cells, board tiles, effects, praise, marks) are
//   128 px per world unit: a gem's worldSize is 1 x 1, one board cell;
// - interface pictures (buttons, panels, icons, badges, bars) are 2 px per canvas unit: their
//   worldSize is their natural size in canvas units (a 96 px icon is 48 x 48), so a nine-slice
//   border of b px spans b * worldSize.x / width canvas units.
// Nine-slice pictures have Sprite::border set: buttons, panels, progress bars, board_frame,
// frozen_mask.
//
// Drawn in white or light grey, to be tinted by a renderer colour: block_cell, block_line,
// block_glow, particle_dot, particle_star, particle_snow, white, and the icon_* glyphs of the
// interface (the six prop icons are in colour).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Sprite.h"

namespace Corvane {

class ArtKit {
public:
    // The gem kinds in their usual order; each has its own colour and its own outline:
    // red heart, orange triangle, yellow star, green leaf, blue diamond, purple circle,
    // cyan rounded square, pink clover. "gem_<kind>" is the gem, "gem_flash_<kind>" its flash gem.
    static constexpr std::array<const char*, 8> kGemKinds = {"red",  "orange", "yellow", "green",
                                                            "blue", "purple", "cyan",   "pink"};
    // "button_<colour>" (wide, nine-slice) and "button_round_<colour>", each with "_pressed".
    static constexpr std::array<const char*, 6> kButtonColours = {"green", "blue", "orange", "purple", "grey", "teal"};

    // Every picture the kit draws.
    static constexpr std::array<std::string_view, 103> kSpriteNames = {
        // gems and prop gems
        "gem_red", "gem_flash_red", "gem_orange", "gem_flash_orange", "gem_yellow", "gem_flash_yellow",
        "gem_green", "gem_flash_green", "gem_blue", "gem_flash_blue", "gem_purple", "gem_flash_purple",
        "gem_cyan", "gem_flash_cyan", "gem_pink", "gem_flash_pink", "gem_bomb", "gem_frozen", "gem_reorder",
        "gem_palette",
        // buttons
        "button_green", "button_round_green", "button_green_pressed", "button_round_green_pressed",
        "button_blue", "button_round_blue", "button_blue_pressed", "button_round_blue_pressed",
        "button_orange", "button_round_orange", "button_orange_pressed", "button_round_orange_pressed",
        "button_purple", "button_round_purple", "button_purple_pressed", "button_round_purple_pressed",
        "button_grey", "button_round_grey", "button_grey_pressed", "button_round_grey_pressed",
        "button_teal", "button_round_teal", "button_teal_pressed", "button_round_teal_pressed",
        // panels, badges, bars
        "panel", "panel_inset", "panel_header", "panel_toast", "badge", "highlight_ring", "focus_ring", "progress_frame",
        "progress_fill", "white",
        // prop icons (colour)
        "icon_hammer", "icon_colour_change", "icon_bomb", "icon_flash", "icon_frozen", "icon_reorder",
        // interface glyphs (white)
        "icon_sound_on", "icon_sound_off", "icon_music_on", "icon_music_off", "icon_motion_on",
        "icon_motion_off", "icon_pause", "icon_play",
        "icon_home", "icon_restart", "icon_close", "icon_check", "icon_ad", "icon_lock", "icon_unlock", "icon_star",
        "icon_more", "icon_clock",
        // lettering: praise tiers from a good group to a huge one, marks and banners, the title
        "praise_nice", "praise_great", "praise_awesome", "praise_amazing", "praise_incredible",
        "stage_clear", "level_up", "unlocked", "new_record", "title",
        // boards and effects
        "block_cell", "block_cell_empty", "board_tile", "board_frame", "block_line", "block_glow",
        "line_warning", "frozen_mask", "explosion", "hammer", "ice_burst", "particle_dot", "particle_star",
        "particle_snow", "background"};

    // The names in drawing order (the same set as kSpriteNames).
    static const std::vector<std::string>& Names();

    // Draws every picture not drawn yet.
    static void Build();
    // Starts drawing every picture not drawn yet on a worker thread (once; not without workers).
    // Get takes them in when all are done and meanwhile draws what it is asked for itself.
    static void BuildInBackground();
    // Stops that worker after its current picture and waits for it: call before the program
    // ends, while everything a recipe uses is still there.
    static void StopBackground();
    // The sprite of that name. An unknown name logs one error line naming it and returns a
    // visible magenta "missing" sprite, so a typo shows on screen instead of crashing.
    static Engine::SpriteRef Get(const std::string& name);
    static bool Has(const std::string& name);
    // Forgets the drawn pictures (benchmarks measure drawing them again).
    static void Clear();
    // Off: pictures are made with their sizes, borders and world sizes but blank pixels, for a
    // run that never shows one (headless without a screenshot). Set before the first is drawn.
    static void PaintPictures(bool paint);

    // The application's icon, `size` px square: a rounded tile with transparent corners, or with
    // `fullBleed` an opaque square whose picture keeps inside the middle 80 % (a "maskable" icon
    // that the phone cuts to its own shape, and the touch icon).
    static Engine::Image AppIcon(int size, bool fullBleed);

    // Developer aid: every sprite scaled into one cell of a grid, on the game's dark background.
    static Engine::Image ContactSheet();
};

}  // namespace Corvane
