#pragma once
#include <string>
#include <vector>

namespace Corvane {

struct GemSO;

// Pairs of a normal colour kind and its flash gem kind: entry i of one array pairs with entry i
// of the other. Authored in assets/props.json.
struct FlashGroupSO {
    std::string name;
    std::vector<const GemSO*> flashGemSOArray;
    std::vector<const GemSO*> colorGemSOArray;

    // The flash partner of a colour kind; an unknown kind logs an error line and gives nullptr.
    const GemSO* FindMatchFlashGem(const GemSO* colorGemSO) const;
    // The colour partner of a flash kind; an unknown kind logs an error line and gives nullptr.
    const GemSO* FindMatchColorGem(const GemSO* flashGemSO) const;
};

}  // namespace Corvane
