/*
 * Turns the praise file into a checked list of tiers, stopping at the first problem with one error
 * line and no partial result. The path runs from file text to JSON document to one tier per array
 * entry. Only names are filled in here; each tier's sprite and soundSO keep their defaults.
 */
#include "content/PriaseSO.h"

#include <nlohmann/json.hpp>

#include "content/AssetDatabase.h"
#include "platform/core/SafeFile.h"

namespace Corvane {

std::optional<std::vector<PriaseSO>> LoadPraiseTiers(const std::string& path, std::string& error) {
    std::optional<std::string> text;
    std::string why;
    if (!Engine::SafeFile::ReadAll(path, AssetDatabase::kMaxFileBytes, text, why) || !text) {
        error = path + ": cannot be read (" + (why.empty() ? "there is no such file" : why) + ")";
        return std::nullopt;
    }
    // The last argument turns exceptions off, so bad JSON comes back as a discarded value.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded()) {
        error = path + ": not valid JSON";
        return std::nullopt;
    }
    // contains must come before the lookups, because operator[] on this non-const document would
    // insert a missing key.
    if (!doc.is_object() || !doc.contains("tiers") || !doc["tiers"].is_array() || doc["tiers"].empty()) {
        error = path + ": field \"tiers\" must be a non-empty array";
        return std::nullopt;
    }
    std::vector<PriaseSO> tiers;
    const auto& list = doc["tiers"];
    for (size_t i = 0; i < list.size(); ++i) {
        const auto& e = list[i];
        std::string where = path + ": tiers[" + std::to_string(i) + "]";
        auto text = [&](const char* field, std::string& out) {
            if (!e.contains(field) || !e[field].is_string() || e[field].get<std::string>().empty()) {
                error = where + ": field \"" + field + "\" must be a non-empty text";
                return false;
            }
            out = e[field].get<std::string>();
            return true;
        };
        if (!e.is_object()) {
            error = where + ": must be an object";
            return std::nullopt;
        }
        PriaseSO tier;
        if (!e.contains("count") || !e["count"].is_number_integer() || e["count"].get<int>() < 1) {
            error = where + ": field \"count\" must be a positive integer";
            return std::nullopt;
        }
        tier.count = e["count"].get<int>();
        // Equal counts fail too: 3, 5 loads, while 3, 3 stops at the second entry.
        if (!tiers.empty() && tier.count <= tiers.back().count) {
            error = where + ": field \"count\" must be larger than the tier before it";
            return std::nullopt;
        }
        // The first field that fails has already set error, and || skips the rest.
        if (!text("praiseText", tier.praiseText) || !text("sprite", tier.spriteName) || !text("sound", tier.soundName))
            return std::nullopt;
        tiers.push_back(std::move(tier));
    }
    return tiers;
}

}  // namespace Corvane
