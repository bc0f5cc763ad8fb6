/*
 * Maps a colour kind to its flash kind and back through two parallel arrays, where equal positions
 * form a pair. Both directions share one linear search and differ in which array is searched and
 * which is read.
 */
#include "content/FlashGroupSO.h"

#include "content/GemSO.h"
#include "platform/core/Log.h"

namespace Corvane {

namespace {
// Entry `i` of `other` where `from[i]` is the first entry equal to `kind`.
const GemSO* Partner(const std::vector<const GemSO*>& from, const std::vector<const GemSO*>& other, const GemSO* kind,
                     const char* missingLine) {
    // A partner array shorter than the match's position gives null without a log line.
    for (size_t i = 0; i < from.size(); ++i)
        if (from[i] == kind) return i < other.size() ? other[i] : nullptr;
    Engine::Log::Error((kind ? kind->name : std::string("null")) + missingLine);
    return nullptr;
}
}  // namespace

const GemSO* FlashGroupSO::FindMatchFlashGem(const GemSO* colorGemSO) const {
    return Partner(colorGemSOArray, flashGemSOArray, colorGemSO, " not find in Color GemSO Array");
}

const GemSO* FlashGroupSO::FindMatchColorGem(const GemSO* flashGemSO) const {
    return Partner(flashGemSOArray, colorGemSOArray, flashGemSO, " not find in Flash GemSO Array");
}

}  // namespace Corvane
