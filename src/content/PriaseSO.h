#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Sprite.h"
#include "content/SoundSO.h"

namespace Corvane {

// One praise tier: the group size it stands for, its picture and its sound.
struct PriaseSO {
    int count = 0;
    std::string praiseText;  // a label; not shown by the game
    std::string spriteName;  // art-kit name of the picture
    Engine::SpriteRef sprite;
    std::string soundName;   // sounds.json name of soundSO
    const SoundSO* soundSO = nullptr;  // played with the praise; the higher tiers ring higher
};

// Reads the tiers of "praise.json" ({"tiers": [{"count", "praiseText", "sprite", "sound"}]}).
// Tiers must be in strictly rising count. On a bad file returns nullopt and sets `error` to one
// line naming the file, the entry and the field.
std::optional<std::vector<PriaseSO>> LoadPraiseTiers(const std::string& path, std::string& error);

}  // namespace Corvane
