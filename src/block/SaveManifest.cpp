/*
 * Turns a save's two pause keys and two file seals into JSON text and back. FileSeal::Of computes
 * a seal from raw bytes, ToJSON writes it with the hash as hex text, and Parse takes the text only
 * when all four entries are present and well formed. A caller thus gets a complete manifest or a
 * reason.
 */
#include "block/SaveManifest.h"

#include <charconv>
#include <climits>
#include <nlohmann/json.hpp>

namespace Corvane {

namespace {

// Pads with zeros because ReadSeal refuses a hash that is not 16 digits long: 255 becomes "ff"
// with 14 zeros in front.
std::string Hex(uint64_t value) {
    char text[17];
    auto [end, ec] = std::to_chars(text, text + 16, value, 16);
    std::string digits(text, end);
    return std::string(16 - digits.size(), '0') + digits;
}

bool ReadInt(const nlohmann::json& doc, const char* key, int& out, std::string& error) {
    auto it = doc.find(key);
    // A huge unsigned number wraps when read as int64_t: 18446744073709551615 would come out as -1
    // and pass the first range test, so unsigned values are compared again as uint64_t.
    if (it == doc.end() || !it->is_number_integer() || it->get<int64_t>() < INT_MIN || it->get<int64_t>() > INT_MAX ||
        (it->is_number_unsigned() && it->get<uint64_t>() > INT_MAX)) {
        error = std::string("\"") + key + "\" is missing or not an integer";
        return false;
    }
    out = it->get<int>();
    return true;
}

bool ReadSeal(const nlohmann::json& doc, const char* key, FileSeal& out, std::string& error) {
    auto it = doc.find(key);
    // Set up front so that each early return below carries it; success clears it.
    error = std::string("\"") + key + "\" is missing or not {\"size\", \"fnv1a64\"}";
    if (it == doc.end() || !it->is_object()) return false;
    auto size = it->find("size");
    auto hash = it->find("fnv1a64");
    if (size == it->end() || !size->is_number_unsigned() || hash == it->end() || !hash->is_string()) return false;
    const std::string& digits = hash->get_ref<const std::string&>();
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), out.hash, 16);
    // from_chars stops at the first character that is not a hex digit, so `end` must be checked as
    // well.
    if (digits.size() != 16 || ec != std::errc() || end != digits.data() + digits.size()) return false;
    out.size = size->get<uint64_t>();
    error.clear();
    return true;
}

}  // namespace

FileSeal FileSeal::Of(const std::string& bytes) {
    uint64_t hash = 14695981039346656037ull;
    // As unsigned char, a byte such as 0xFF enters the hash as 255 and is not sign-extended.
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return {bytes.size(), hash};
}

std::string SaveManifest::ToJSON() const {
    auto seal = [](const FileSeal& s) { return nlohmann::json{{"size", s.size}, {"fnv1a64", Hex(s.hash)}}; };
    nlohmann::json doc{{"pauseScore", pauseScore}, {"pauseStep", pauseStep}, {"dragblocks.csv", seal(tray)},
                       {"blocks.csv", seal(board)}};
    return doc.dump(2) + "\n";
}

std::optional<SaveManifest> SaveManifest::Parse(const std::string& text, std::string& error) {
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        error = "it is not a JSON object";
        return std::nullopt;
    }
    SaveManifest m;
    if (!ReadInt(doc, "pauseScore", m.pauseScore, error) || !ReadInt(doc, "pauseStep", m.pauseStep, error) ||
        !ReadSeal(doc, "dragblocks.csv", m.tray, error) || !ReadSeal(doc, "blocks.csv", m.board, error))
        return std::nullopt;
    return m;
}

}  // namespace Corvane
