#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/FlashGroupSO.h"
#include "content/GemSO.h"
#include "content/LevelSO.h"
#include "content/PriaseSO.h"
#include "content/SettingSO.h"
#include "content/SoundSO.h"
#include "content/VisualAnimSO.h"

namespace Corvane {

// The authored content of assets/: gem kinds, classic levels, the random level, movement
// curves, praise tiers, sounds and their lists, the player's switches and the flash groups.
// Everything is validated on load; a bad file gives one line naming file, entry and field.
class AssetDatabase {
public:
    // Reads gems.json, levels.json, visual_anims.json, sounds.json, settings.json, praise.json and
    // props.json from `folder`. On failure returns the error line and leaves the database as it was.
    std::optional<std::string> Load(const std::string& folder);

    const GemSO* FindGem(const std::string& name) const;
    const std::vector<std::unique_ptr<GemSO>>& Gems() const { return gems_; }
    // Hand-made classic levels in play order (element i is level i + 1).
    std::vector<const LevelSO*> ClassicLevels() const;
    const LevelSO* RandomLevel() const { return randomLevel_.get(); }
    // Authored time-rush stages (element i is stage i + 1) and the definition used beyond them;
    // its gem list is in the order kinds join as stages advance. Null when the file has none.
    std::vector<const LevelSO*> TimeRushStages() const;
    const LevelSO* TimeRushRandomLevel() const { return timeRushRandomLevel_.get(); }
    const VisualAnimSO* FindVisualAnim(const std::string& name) const;
    // The classic praise tiers of praise.json, in rising count.
    const std::vector<const PriaseSO*>& PraiseTiers() const { return praiseTierList_; }
    // The sounds of sounds.json and their lists; the switches of settings.json.
    const SoundSO* FindSound(const std::string& name) const;
    const SoundCollectionSO& SoundCollection() const { return soundCollection_; }
    const SettingSO* FindSetting(const std::string& settingName) const;
    // The flash groups of props.json: colour kinds paired with their flash gem kinds.
    const std::vector<std::unique_ptr<FlashGroupSO>>& FlashGroups() const { return flashGroups_; }
    const FlashGroupSO* FindFlashGroup(const std::string& name) const;
    bool IsLoaded() const { return loaded_; }
    // A fingerprint of the content that shapes a game (gems, levels, props): a replay made with
    // other content would not play the same.
    uint32_t RulesContent() const { return rulesContent_; }

    // The game's database, loaded once at start-up.
    static AssetDatabase& Instance();
    // Loads the default folder into Instance() unless it is loaded already (scenes built
    // without the program's start-up, as in tests, call this).
    static std::optional<std::string> EnsureLoaded();

    // The content folder: `requested` when given, else assets/ beside the executable, else the
    // source tree's assets/.
    static std::string ResolveFolder(const std::string& requested, const std::string& executablePath);
    // Each content file is a regular file of at most this size; anything else is a content error.
    static constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;

private:
    std::vector<std::unique_ptr<GemSO>> gems_;
    std::vector<std::unique_ptr<LevelSO>> classicLevels_;
    std::unique_ptr<LevelSO> randomLevel_;
    std::vector<std::unique_ptr<LevelSO>> timeRushStages_;
    std::unique_ptr<LevelSO> timeRushRandomLevel_;
    std::vector<std::unique_ptr<VisualAnimSO>> visualAnims_;
    std::vector<std::unique_ptr<PriaseSO>> praiseTiers_;
    std::vector<const PriaseSO*> praiseTierList_;
    std::vector<std::unique_ptr<SoundSO>> sounds_;
    SoundCollectionSO soundCollection_;
    std::vector<std::unique_ptr<SettingSO>> settings_;
    std::vector<std::unique_ptr<FlashGroupSO>> flashGroups_;
    bool loaded_ = false;
    uint32_t rulesContent_ = 0;
};

}  // namespace Corvane
