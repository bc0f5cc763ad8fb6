#include "app/AutoPlayers.h"

#include "block/BlockAutoPlayer.h"
#include "classic/ClassicAutoPlayer.h"
#include "platform/core/AutoPlayer.h"
#include "shell/MenuAutoPlayer.h"
#include "timerush/TimeRushAutoPlayer.h"

namespace Corvane {

void RegisterAutoPlayers() {
    using Engine::AutoPlayer;
    AutoPlayer::Register("MainMenuScene", [] { AutoPlayer::AddPlayer<MenuAutoPlayer>(); });
    AutoPlayer::Register("GlimmerGameScene", [] { AutoPlayer::AddPlayer<ClassicAutoPlayer>(); });
    AutoPlayer::Register("TimeRushGameScene", [] { AutoPlayer::AddPlayer<TimeRushAutoPlayer>(); });
    AutoPlayer::Register("BlockPuzzleScene", [] { AutoPlayer::AddPlayer<BlockAutoPlayer>(); });
    // A new mode registers its own player here, one line for its scene.
}

}  // namespace Corvane
