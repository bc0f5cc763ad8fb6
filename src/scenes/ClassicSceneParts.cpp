/*
 * Two components animate world labels frame by frame, and a third writes the classic game's state
 * as JSON. FloatUpAndFade drives a label's alpha, while TextPlate only reads its label's text,
 * size and alpha, so whatever fades that label fades the plate with it.
 */
#include "scenes/ClassicSceneParts.h"

#include <algorithm>

#include "board/BaseLevelGrid.h"
#include "gem/AIEventManager.h"
#include "classic/GlimmerActionAI.h"
#include "classic/GlimmerManager.h"
#include "classic/GlimmerRepository.h"
#include "classic/PraiseSpawnerManager.h"
#include "content/GemSO.h"
#include "scenes/GemModeScene.h"
#include "platform/core/SpriteRenderer.h"
#include "platform/core/Time.h"

namespace Corvane {

// The rise is measured from this point, so the object must be placed before Start; Update
// overwrites later moves.
void FloatUpAndFade::Start() { start_ = transform().position(); }

void FloatUpAndFade::Update() {
    age_ += Engine::Time::deltaTime;
    float t = Engine::Clamp01(age_ / lifetime);
    // Ease-out: at half the lifetime eased is 0.75, so a rise of 3 has already covered 2.25 units.
    float eased = 1 - (1 - t) * (1 - t);
    transform().SetPosition(start_ + Engine::Vector3(0, rise * eased, 0));
    // Opaque for the first 60% of the life, then linear to zero: t = 0.8 gives alpha 0.5.
    if (label) label->color.a = t < 0.6f ? 1.f : 1.f - (t - 0.6f) / 0.4f;
}

void TextPlate::Update() {
    if (!label || !plate) return;
    size_t longest = 0, lines = 1, run = 0;
    for (unsigned char c : label->text) {
        if (c == '\n') {
            longest = std::max(longest, run);
            run = 0;
            ++lines;
        } else if ((c & 0xC0) != 0x80) {  // a character, not a UTF-8 continuation byte
            ++run;
        }
    }
    // The last line has no newline after it, so its run is compared here.
    longest = std::max(longest, run);
    // Estimated from character counts, not measured: "AB\nCDE" at font size 1 gives 3.46 by 3.6.
    plate->size = {label->fontSize * (0.62f * static_cast<float>(longest) + 1.6f),
                   label->fontSize * (1.45f * static_cast<float>(lines) + 0.7f)};
    plate->color.a = alpha * label->color.a;
    // The lines sit a little low of the label's point.
    plate->gameObject()->transform.localPosition = {0, -0.2f * label->fontSize * static_cast<float>(lines - 1), 0};
}

void GlimmerStateDump::WriteState(nlohmann::json& root) const {
    nlohmann::json classic;
    classic["level"] = manager ? manager->GetLevel() : 0;
    classic["score"] = manager ? manager->GetScore() : 0;
    classic["targetScore"] = manager ? manager->GetTargetScore() : 0;
    classic["bestScore"] = GlimmerRepository::Instance().GetBestScore();
    classic["state"] = actionAI ? GlimmerActionAI::StateName(actionAI->state) : "Busy";
    nlohmann::json board;
    GlimmerLevelGrid* grid = actionAI ? actionAI->GetGlimmerLevelGrid() : nullptr;
    if (grid && grid->grid) {
        const int width = grid->GetGridWidth(), height = grid->GetGridHeight();
        board["width"] = width;
        board["height"] = height;
        nlohmann::json cells = nlohmann::json::array();
        for (int y = 0; y < height; ++y) {
            nlohmann::json row = nlohmann::json::array();
            for (int x = 0; x < width; ++x) {
                const GemSO* kind = grid->GetGemSO(x, y);
                // An empty cell is written as null, so the index in a row stays equal to x.
                row.push_back(kind ? nlohmann::json(kind->name) : nlohmann::json(nullptr));
            }
            cells.push_back(row);
        }
        board["cells"] = cells;
        WriteBoardPlacement(board, *grid);
    }
    // Without a grid, board is still a JSON null here, so the key is present either way.
    classic["board"] = board;
    root["classic"] = classic;
}

}  // namespace Corvane
