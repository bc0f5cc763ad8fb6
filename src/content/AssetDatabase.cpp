/*
 * Reads the game's JSON files into one checked set of definitions and hands them out by name. Load
 * gathers everything in a local Loaded, and a helper that meets a problem throws a LoadError,
 * which Load turns into a single line saying where the problem is; the members are replaced after
 * the last file has passed. The loaders depend on their order, since levels and props resolve gem
 * names and praise resolves sound names. The definitions point at one another with plain pointers,
 * owned by the database, so a later successful Load invalidates those handed out before.
 */
#include "content/AssetDatabase.h"

#include "content/ArtKit.h"
#include "content/SoundKit.h"
#include "platform/core/SafeFile.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#ifndef GLIMMER_SOURCE_ASSETS
// Used when the build defines no folder; being relative, it is resolved against the working
// directory.
#define GLIMMER_SOURCE_ASSETS "assets"
#endif

namespace Corvane {

namespace {

using nlohmann::json;

// Thrown inside the loader only; Load turns it into its returned line.
struct LoadError {
    std::string line;
};

// Because it does not return, a function such as ParseGoal can end in it without a return value. A
// line reads like this: levels.json: classic[0] "One": missing field "layout".
[[noreturn]] void Fail(const std::string& where, const std::string& problem) { throw LoadError{where + ": " + problem}; }

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

// The result refers into object, so the parsed document must outlive it.
const json& Field(const json& object, const std::string& where, const char* field) {
    auto it = object.find(field);
    if (it == object.end()) Fail(where, "missing field " + Quote(field));
    return *it;
}

// The caller makes the test and passes its outcome in ok; value serves to name the type that was
// found.
void ExpectType(const json& value, bool ok, const std::string& where, const char* field, const char* wanted) {
    if (!ok) Fail(where, "field " + Quote(field) + " must be " + wanted + ", not " + value.type_name());
}

std::string String(const json& object, const std::string& where, const char* field) {
    const json& v = Field(object, where, field);
    ExpectType(v, v.is_string(), where, field, "a string");
    return v.get<std::string>();
}

// The fallback covers an absent field alone. A field that is present with another type, null
// included, is still an error.
std::string OptionalString(const json& object, const std::string& where, const char* field, std::string fallback) {
    return object.contains(field) ? String(object, where, field) : fallback;
}

int Int(const json& object, const std::string& where, const char* field) {
    const json& v = Field(object, where, field);
    ExpectType(v, v.is_number_integer(), where, field, "a whole number");
    // Read as 64 bits so that 3000000000 reaches the range test as itself and is refused, where an
    // int could not hold it. A number written 5.0 has failed the type test above.
    const auto n = v.get<int64_t>();
    if (n < -1000000000 || n > 1000000000) Fail(where, "field " + Quote(field) + " is out of range");
    return static_cast<int>(n);
}

int PositiveInt(const json& object, const std::string& where, const char* field, int max) {
    const int n = Int(object, where, field);
    // The bounds are inclusive: a max of 64 accepts 1 and 64 and refuses 0 and 65.
    if (n <= 0 || n > max)
        Fail(where, "field " + Quote(field) + " must be between 1 and " + std::to_string(max) + ", not " + std::to_string(n));
    return n;
}

// Whole numbers pass too, so 1 and 1.0 are equally good here, unlike in Int.
float Number(const json& object, const std::string& where, const char* field) {
    const json& v = Field(object, where, field);
    ExpectType(v, v.is_number(), where, field, "a number");
    return v.get<float>();
}

float OptionalNumber(const json& object, const std::string& where, const char* field, float fallback) {
    return object.contains(field) ? Number(object, where, field) : fallback;
}

// 0 and 1 are refused: JSON keeps booleans apart from numbers.
bool OptionalBool(const json& object, const std::string& where, const char* field, bool fallback) {
    if (!object.contains(field)) return fallback;
    const json& v = object.at(field);
    ExpectType(v, v.is_boolean(), where, field, "true or false");
    return v.get<bool>();
}

const json& Array(const json& object, const std::string& where, const char* field) {
    const json& v = Field(object, where, field);
    ExpectType(v, v.is_array(), where, field, "a list");
    return v;
}

const json& Object(const json& object, const std::string& where, const char* field) {
    const json& v = Field(object, where, field);
    ExpectType(v, v.is_object(), where, field, "an object");
    return v;
}

// "#RRGGBB" or "#RRGGBBAA".
Engine::Color ParseColor(const json& object, const std::string& where, const char* field) {
    const std::string text = String(object, where, field);
    // Length, hash and digits are tested first, so stoul below meets two hex digits and cannot
    // throw.
    const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                         text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shapeOk) Fail(where, "field " + Quote(field) + " must be a colour \"#RRGGBB\" or \"#RRGGBBAA\", not " + Quote(text));
    // #FF8000 gives 255 / 255 = 1, 128 / 255 = about 0.502, and 0; without a fourth pair alpha is
    // 1.
    auto channel = [&](size_t i) { return static_cast<float>(std::stoul(text.substr(i, 2), nullptr, 16)) / 255.f; };
    return {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.f};
}

json ReadJson(const std::filesystem::path& path, const std::string& file) {
    std::optional<std::string> text;
    std::string why;
    // Problems of reading name the full path, which shows the folder that was tried; problems of
    // content name the short file.
    if (!Engine::SafeFile::ReadAll(path.string(), AssetDatabase::kMaxFileBytes, text, why))
        Fail(path.string(), "cannot be read (" + why + ")");
    // Success with no text is how an absent file is reported.
    if (!text) Fail(path.string(), "cannot be read (there is no such file)");
    try {
        json doc = json::parse(*text);
        // This Fail passes the catch below, which takes parse errors alone.
        if (!doc.is_object()) Fail(file, std::string("must hold an object, not ") + doc.type_name());
        return doc;
    } catch (const json::parse_error& e) {
        std::string what = e.what();
        // Drops the library's bracketed error id and keeps the readable part after it.
        if (auto cut = what.find("] "); cut != std::string::npos) what = what.substr(cut + 2);
        Fail(file, "not valid JSON: " + what);
    }
}

std::string EntryName(const std::string& file, const char* list, size_t index, const json& entry) {
    std::string where = file + ": " + list + "[" + std::to_string(index) + "]";
    // Runs before the entry's type has been checked, so anything but an object with a string name
    // is told by its index alone, as in levels.json: classic[2].
    if (entry.is_object()) {
        auto it = entry.find("name");
        if (it != entry.end() && it->is_string()) where += " " + Quote(it->get<std::string>());
    }
    return where;
}

// Holds a load in progress. Objects live behind unique_ptr, so the raw pointers in the maps,
// levels and lists stay right while the vectors grow and when Load moves them out.
struct Loaded {
    uint32_t rulesContent = 2166136261u;  // 32-bit FNV-1a over the documents that shape a game
    // Hashes the parsed document, not the file's text, so spacing and key order do not count: the
    // library keeps object keys sorted. The hash carries on from one document to the next, so the
    // order gems, levels, props is part of the result; the other files do not enter it.
    void Fingerprint(const json& doc) {
        for (unsigned char c : doc.dump()) {
            rulesContent ^= c;
            rulesContent *= 16777619u;
        }
    }
    std::vector<std::unique_ptr<GemSO>> gems;
    std::map<std::string, const GemSO*> byName;
    std::vector<std::unique_ptr<LevelSO>> classic;
    std::unique_ptr<LevelSO> random;
    std::vector<std::unique_ptr<LevelSO>> timeRushStages;
    std::unique_ptr<LevelSO> timeRushRandom;
    std::vector<std::unique_ptr<VisualAnimSO>> anims;
    std::vector<std::unique_ptr<PriaseSO>> tiers;
    std::vector<std::unique_ptr<SoundSO>> sounds;
    std::map<std::string, const SoundSO*> soundsByName;
    SoundCollectionSO collection;
    std::vector<std::unique_ptr<SettingSO>> settings;
    std::vector<std::unique_ptr<FlashGroupSO>> flashGroups;

    // Throws for an unknown name, so callers can use the result without a null test.
    const GemSO* Gem(const std::string& name, const std::string& where, const std::string& field) const {
        auto it = byName.find(name);
        if (it == byName.end()) Fail(where, "field " + Quote(field) + " names an unknown gem kind " + Quote(name));
        return it->second;
    }
};

void LoadGems(Loaded& out, const std::filesystem::path& folder) {
    const std::string file = "gems.json";
    const json doc = ReadJson(folder / file, file);
    out.Fingerprint(doc);
    const json& list = Array(doc, file, "gems");
    if (list.empty()) Fail(file, "field \"gems\" is empty: at least one gem kind is needed");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const std::string where = EntryName(file, "gems", i, entry);
        if (!entry.is_object()) Fail(where, std::string("must be an object, not ") + entry.type_name());
        auto gem = std::make_unique<GemSO>();
        gem->name = String(entry, where, "name");
        if (gem->name.empty()) Fail(where, "field \"name\" is empty");
        // Names are keys for the later files; a repeat would redirect byName to the newer gem.
        if (out.byName.count(gem->name)) Fail(where, "field \"name\" repeats an earlier gem kind");
        gem->gemName = OptionalString(entry, where, "gemName", gem->name);
        gem->isProps = OptionalBool(entry, where, "isProps", false);
        gem->spriteName = String(entry, where, "sprite");
        // Asked first because Get answers an unknown name with its placeholder picture, which
        // would hide the mistake.
        if (!ArtKit::Has(gem->spriteName))
            Fail(where, "field \"sprite\" names no picture of the art kit: " + Quote(gem->spriteName));
        gem->sprite = ArtKit::Get(gem->spriteName);
        gem->explotionColor = ParseColor(entry, where, "explotionColor");
        // The pointer is noted before the move empties gem.
        out.byName[gem->name] = gem.get();
        out.gems.push_back(std::move(gem));
    }
}

// Keeps order and repeats as written, and returns an empty list for an empty array; callers decide
// whether that is allowed.
std::vector<const GemSO*> GemNames(const Loaded& in, const json& entry, const std::string& where, const char* field) {
    const json& names = Array(entry, where, field);
    std::vector<const GemSO*> kinds;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string item = std::string(field) + "[" + std::to_string(i) + "]";
        if (!names[i].is_string()) Fail(where, "field " + Quote(item) + " must be a gem kind name, not " + names[i].type_name());
        kinds.push_back(in.Gem(names[i].get<std::string>(), where, item));
    }
    return kinds;
}

GoalType ParseGoal(const json& entry, const std::string& where) {
    // An absent goalType means Score; spelling and case must match exactly.
    const std::string goal = OptionalString(entry, where, "goalType", "Score");
    if (goal == "Score") return GoalType::Score;
    if (goal == "Glass") return GoalType::Glass;
    if (goal == "Target") return GoalType::Target;
    Fail(where, "field \"goalType\" must be \"Score\", \"Glass\" or \"Target\", not " + Quote(goal));
}

// Common fields of a level: name, kinds and size.
std::unique_ptr<LevelSO> LevelHeader(const Loaded& in, const json& entry, const std::string& where) {
    if (!entry.is_object()) Fail(where, std::string("must be an object, not ") + entry.type_name());
    auto level = std::make_unique<LevelSO>();
    level->name = String(entry, where, "name");
    level->gemList = GemNames(in, entry, where, "gems");
    if (level->gemList.empty()) Fail(where, "field \"gems\" is empty: a level needs at least one gem kind");
    // At most 64 a side keeps a board to 4096 cells and its index well within an int.
    level->width = PositiveInt(entry, where, "width", 64);
    level->height = PositiveInt(entry, where, "height", 64);
    return level;
}

// A hand-made level: the common header, a target and a layout of legend letters.
std::unique_ptr<LevelSO> ParseHandMadeLevel(const Loaded& out, const std::map<char, const GemSO*>& legend,
                                            const json& entry, const std::string& where) {
    auto level = LevelHeader(out, entry, where);
    level->goalType = ParseGoal(entry, where);
    level->targetScore = Int(entry, where, "targetScore");
    if (level->targetScore < 0) Fail(where, "field \"targetScore\" must not be negative");
    // Both target lists are optional and stay empty when absent.
    if (entry.contains("targets")) level->targets = GemNames(out, entry, where, "targets");
    if (entry.contains("targetsCount"))
        for (const json& n : Array(entry, where, "targetsCount")) {
            if (!n.is_number_integer()) Fail(where, "field \"targetsCount\" must list whole numbers");
            level->targetsCount.push_back(n.get<int>());
        }

    // Rows are written top row first; entry (x, y) goes to index x + y * width.
    const json& rows = Array(entry, where, "layout");
    if (rows.size() != static_cast<size_t>(level->height))
        Fail(where, "field \"layout\" has " + std::to_string(rows.size()) + " rows, height is " + std::to_string(level->height));
    // Sized up front because rows arrive top first while the list begins with the bottom row, so
    // cells are not filled in index order.
    level->levelGridPositionList.resize(static_cast<size_t>(level->width) * static_cast<size_t>(level->height));
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::string rowField = "layout[" + std::to_string(r) + "]";
        if (!rows[r].is_string()) Fail(where, "field " + Quote(rowField) + " must be a string, not " + rows[r].type_name());
        const std::string row = rows[r].get<std::string>();
        // size() counts bytes, which matches cells because a legend key is one byte.
        if (row.size() != static_cast<size_t>(level->width))
            Fail(where, "field " + Quote(rowField) + " has " + std::to_string(row.size()) + " cells, width is " +
                            std::to_string(level->width));
        // Flips the row: at height 9, row 0 becomes y 8 and row 8 becomes y 0.
        const int y = level->height - 1 - static_cast<int>(r);
        for (int x = 0; x < level->width; ++x) {
            const char c = row[static_cast<size_t>(x)];
            const GemSO* kind = nullptr;
            // A dot is an empty cell and keeps the null kind.
            if (c != '.') {
                auto it = legend.find(c);
                if (it == legend.end())
                    Fail(where, "field " + Quote(rowField) + " uses " + Quote(std::string(1, c)) + ", which the legend does not define");
                kind = it->second;
            }
            // At width 7, x 2 and y 3 give index 2 + 3 * 7 = 23.
            level->levelGridPositionList[static_cast<size_t>(x + y * level->width)] = {kind, x, y, false};
        }
    }
    if (level->IsInValid()) Fail(where, "the level cannot be played (no size, no gem kinds or a short layout)");
    return level;
}

// True when some gem of the layout touches another of its kind (left-right or up-down).
bool HasGroupOfTwo(const LevelSO& level) {
    auto kind = [&](int x, int y) { return level.GetLevelGridPosition(x, y).gemSO; };
    for (int y = 0; y < level.height; ++y)
        for (int x = 0; x < level.width; ++x) {
            const GemSO* k = kind(x, y);
            // Looking right and up is enough, since each touching pair is met from its left or
            // lower gem. The null test keeps two empty cells from counting as a pair, and the
            // bounds are tested before the neighbour is read.
            if (k && ((x + 1 < level.width && kind(x + 1, y) == k) || (y + 1 < level.height && kind(x, y + 1) == k)))
                return true;
        }
    return false;
}

void LoadLevels(Loaded& out, const std::filesystem::path& folder) {
    const std::string file = "levels.json";
    const json doc = ReadJson(folder / file, file);
    out.Fingerprint(doc);

    std::map<char, const GemSO*> legend;
    for (const auto& [key, value] : Object(doc, file, "legend").items()) {
        const std::string where = file + ": legend";
        // One byte per key, because a layout is read byte by byte; the dot is taken by the empty
        // cell.
        if (key.size() != 1 || key == ".") Fail(where, "key " + Quote(key) + " must be one character other than \".\"");
        if (!value.is_string()) Fail(where, "field " + Quote(key) + " must be a gem kind name, not " + value.type_name());
        legend[key[0]] = out.Gem(value.get<std::string>(), where, key);
    }

    const json& classic = Array(doc, file, "classic");
    for (size_t i = 0; i < classic.size(); ++i) {
        const std::string where = EntryName(file, "classic", i, classic[i]);
        out.classic.push_back(ParseHandMadeLevel(out, legend, classic[i], where));
        // A classic level starts from exactly this board, so without a first move it can never end.
        if (!HasGroupOfTwo(*out.classic.back()))
            Fail(where, "field \"layout\" has no two touching gems of one kind: the level could never be finished");
    }

    // Time-rush stages are optional until the mode ships.
    if (doc.contains("timeRush")) {
        const json& timeRush = Object(doc, file, "timeRush");
        const std::string where = file + ": timeRush";
        if (timeRush.contains("stages")) {
            const json& stages = Array(timeRush, where, "stages");
            for (size_t i = 0; i < stages.size(); ++i)
                out.timeRushStages.push_back(
                    ParseHandMadeLevel(out, legend, stages[i], EntryName(file, "timeRush.stages", i, stages[i])));
        }
        // Once the timeRush section exists its random level is required, while stages may be left
        // out; without the section the pointer stays null.
        out.timeRushRandom = LevelHeader(out, Object(timeRush, where, "random"), where + ".random");
    }

    const std::string where = file + ": random";
    // Takes a name, kinds and a size, but no layout or goal.
    out.random = LevelHeader(out, Object(doc, file, "random"), where);
}

void LoadVisualAnims(Loaded& out, const std::filesystem::path& folder) {
    const std::string file = "visual_anims.json";
    const json doc = ReadJson(folder / file, file);
    // The loop below takes whatever names it finds, so the absence of these two has to be caught
    // here.
    for (const char* required : {"move", "exchange"})
        if (!doc.contains(required)) Fail(file, "missing field " + Quote(required));
    // Every top-level key is the name of an animation.
    for (const auto& [name, entry] : doc.items()) {
        const std::string where = file + ": " + Quote(name);
        if (!entry.is_object()) Fail(where, std::string("must be an object, not ") + entry.type_name());
        auto anim = std::make_unique<VisualAnimSO>();
        anim->name = name;
        anim->animationTime = Number(entry, where, "animationTime");
        if (!(anim->animationTime > 0)) Fail(where, "field \"animationTime\" must be greater than 0");
        const json& keys = Array(entry, where, "keys");
        if (keys.empty()) Fail(where, "field \"keys\" is empty");
        std::vector<Engine::AnimationCurve::Keyframe> frames;
        for (size_t i = 0; i < keys.size(); ++i) {
            const std::string keyWhere = where + ": keys[" + std::to_string(i) + "]";
            if (!keys[i].is_object()) Fail(keyWhere, std::string("must be an object, not ") + keys[i].type_name());
            // Tangents left out are 0, which makes the curve flat at that key.
            frames.push_back({Number(keys[i], keyWhere, "time"), Number(keys[i], keyWhere, "value"),
                              OptionalNumber(keys[i], keyWhere, "inTangent", 0),
                              OptionalNumber(keys[i], keyWhere, "outTangent", 0)});
        }
        anim->animationCurve = Engine::AnimationCurve(std::move(frames));
        // Tested on the finished curve and not on the keys, with 0.001 to spare: a start of 0.9995
        // passes, 0.99 fails.
        if (std::fabs(anim->animationCurve.Evaluate(0) - 1) > 1e-3f || std::fabs(anim->animationCurve.Evaluate(1)) > 1e-3f)
            Fail(where, "field \"keys\" must run from 1 at time 0 to 0 at time 1");
        out.anims.push_back(std::move(anim));
    }
}

// Sounds: each names a clip of the sound kit; the lists name sounds.
void LoadSounds(Loaded& out, const std::filesystem::path& folder) {
    const std::string file = "sounds.json";
    const json doc = ReadJson(folder / file, file);
    const json& list = Array(doc, file, "sounds");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        const std::string where = EntryName(file, "sounds", i, entry);
        if (!entry.is_object()) Fail(where, std::string("must be an object, not ") + entry.type_name());
        auto sound = std::make_unique<SoundSO>();
        sound->name = String(entry, where, "name");
        if (sound->name.empty()) Fail(where, "field \"name\" is empty");
        // Praise and the lists find sounds by name, so a repeat would make the choice depend on
        // order.
        if (out.soundsByName.count(sound->name)) Fail(where, "field \"name\" repeats an earlier sound");
        const std::string type = OptionalString(entry, where, "audioType", "SFX");
        if (type != "SFX" && type != "Music") Fail(where, "field \"audioType\" must be \"SFX\" or \"Music\", not " + Quote(type));
        sound->audioType = type == "Music" ? AudioType::Music : AudioType::SFX;
        sound->clipName = String(entry, where, "Clip");
        if (!SoundKit::Has(sound->clipName)) Fail(where, "field \"Clip\" names no sound of the sound kit: " + Quote(sound->clipName));
        sound->Loop = OptionalBool(entry, where, "Loop", false);
        sound->RandomizePitch = OptionalBool(entry, where, "RandomizePitch", false);
        // Left out, the range is 0.1 and volume and pitch are 1, which passes the tests below.
        sound->RandomPitchRangeModifier = OptionalNumber(entry, where, "RandomPitchRangeModifier", 0.1f);
        sound->Volume = OptionalNumber(entry, where, "Volume", 1);
        sound->Pitch = OptionalNumber(entry, where, "Pitch", 1);
        if (!(sound->Volume >= 0 && sound->Volume <= 1)) Fail(where, "field \"Volume\" must be between 0 and 1");
        if (!(sound->RandomPitchRangeModifier >= 0)) Fail(where, "field \"RandomPitchRangeModifier\" must not be negative");
        // The pitch less its whole random range must stay positive: 1 - 0.1 = 0.9 passes, 0.1 -
        // 0.1 = 0 fails. Tested even when RandomizePitch is off.
        if (!(sound->Pitch - sound->RandomPitchRangeModifier > 0))
            Fail(where, "field \"Pitch\" must stay above 0 (less the random range)");
        out.soundsByName[sound->name] = sound.get();
        out.sounds.push_back(std::move(sound));
    }
    // A second pass, since the lists may name any sound of the file.
    for (const auto& [listName, names] : Object(doc, file, "lists").items()) {
        const std::string where = file + ": lists." + listName;
        if (!names.is_array()) Fail(where, std::string("must be a list of sound names, not ") + names.type_name());
        SoundList& sounds = out.collection.lists[listName];
        for (size_t i = 0; i < names.size(); ++i) {
            const std::string item = "[" + std::to_string(i) + "]";
            if (!names[i].is_string()) Fail(where + item, std::string("must be a sound name, not ") + names[i].type_name());
            auto it = out.soundsByName.find(names[i].get<std::string>());
            if (it == out.soundsByName.end()) Fail(where + item, "names an unknown sound " + Quote(names[i].get<std::string>()));
            sounds.push_back(it->second);
        }
    }
    SoundCollectionSO& c = out.collection;
    const std::pair<const char*, SoundList*> named[] = {
        {"backgroundMusic", &c.backgroundMusic}, {"GemGridDestory", &c.GemGridDestory},
        {"GemGridBulkDestory", &c.GemGridBulkDestory}, {"StageClear", &c.StageClear}, {"LevelUp", &c.LevelUp},
        {"GameOver", &c.GameOver}, {"ScoreBeep", &c.ScoreBeep}, {"UIAction", &c.UIAction}};
    // Copies the lists named above into their own members. The strings must equal the keys in
    // sounds.json letter for letter; a list that is absent leaves its member as it was, and one
    // not named above is kept in lists alone.
    for (auto& [listName, member] : named)
        if (const SoundList* found = c.List(listName)) *member = *found;
}

// The player's switches; their icons come from the art kit.
void LoadSettings(Loaded& out, const std::filesystem::path& folder) {
    const std::string file = "settings.json";
    const json doc = ReadJson(folder / file, file);
    const json& list = Array(doc, file, "settings");
    for (size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        // Built by hand because these entries carry settingName, which EntryName does not look
        // for.
        const std::string where = file + ": settings[" + std::to_string(i) + "]";
        if (!entry.is_object()) Fail(where, std::string("must be an object, not ") + entry.type_name());
        auto setting = std::make_unique<SettingSO>();
        setting->settingName = String(entry, where, "settingName");
        if (setting->settingName.empty()) Fail(where, "field \"settingName\" is empty");
        for (auto& other : out.settings)
            if (other->settingName == setting->settingName) Fail(where, "field \"settingName\" repeats an earlier switch");
        setting->spriteEnableName = String(entry, where, "spriteEnable");
        setting->spriteDisableName = String(entry, where, "spriteDisable");
        // Both pictures are checked before either is fetched, for the reason given in LoadGems.
        for (const std::string* sprite : {&setting->spriteEnableName, &setting->spriteDisableName})
            if (!ArtKit::Has(*sprite)) Fail(where, "names no picture of the art kit: " + Quote(*sprite));
        setting->spriteEnable = ArtKit::Get(setting->spriteEnableName);
        setting->spriteDisable = ArtKit::Get(setting->spriteDisableName);
        out.settings.push_back(std::move(setting));
    }
}

// Praise tiers: their pictures must be in the art kit and their sounds in sounds.json.
void LoadPraise(Loaded& out, const std::filesystem::path& folder) {
    const std::string path = (folder / "praise.json").string();
    std::string error;
    auto tiers = LoadPraiseTiers(path, error);
    // The text from LoadPraiseTiers is thrown as it is, without the prefix Fail would add.
    if (!tiers) throw LoadError{error};
    for (size_t i = 0; i < tiers->size(); ++i) {
        PriaseSO& tier = (*tiers)[i];
        const std::string where = path + ": tiers[" + std::to_string(i) + "]";
        if (!ArtKit::Has(tier.spriteName)) Fail(where, "field \"sprite\": no picture named '" + tier.spriteName + "'");
        // Resolves against the sounds read earlier, so LoadSounds has to run before this.
        auto sound = out.soundsByName.find(tier.soundName);
        if (sound == out.soundsByName.end())
            Fail(where, "field \"sound\": sounds.json has no sound named '" + tier.soundName + "'");
        tier.soundSO = sound->second;
        tier.sprite = ArtKit::Get(tier.spriteName);
        out.tiers.push_back(std::make_unique<PriaseSO>(std::move(tier)));
    }
}

// Flash groups: a colour list and a flash list of equal length, entry i pairing with entry i.
void LoadProps(Loaded& out, const std::filesystem::path& folder) {
    const std::string file = "props.json";
    const json doc = ReadJson(folder / file, file);
    out.Fingerprint(doc);
    const json& groups = Array(doc, file, "flashGroups");
    for (size_t i = 0; i < groups.size(); ++i) {
        const std::string where = EntryName(file, "flashGroups", i, groups[i]);
        if (!groups[i].is_object()) Fail(where, std::string("must be an object, not ") + groups[i].type_name());
        auto group = std::make_unique<FlashGroupSO>();
        group->name = String(groups[i], where, "name");
        group->colorGemSOArray = GemNames(out, groups[i], where, "colorGems");
        group->flashGemSOArray = GemNames(out, groups[i], where, "flashGems");
        // From here on one index serves both lists, so the lengths are settled before the loop.
        if (group->colorGemSOArray.size() != group->flashGemSOArray.size())
            Fail(where, "fields \"colorGems\" and \"flashGems\" must be of equal length, not " +
                            std::to_string(group->colorGemSOArray.size()) + " and " + std::to_string(group->flashGemSOArray.size()));
        for (size_t k = 0; k < group->flashGemSOArray.size(); ++k) {
            // Flash gems must be props and colour gems must not, which keeps one kind from
            // standing on both sides of a group.
            if (!group->flashGemSOArray[k]->isProps)
                Fail(where, "field \"flashGems[" + std::to_string(k) + "]\" names a gem kind that is not a prop gem");
            if (group->colorGemSOArray[k]->isProps)
                Fail(where, "field \"colorGems[" + std::to_string(k) + "]\" names a prop gem");
        }
        out.flashGroups.push_back(std::move(group));
    }
}

}  // namespace

// Returns nothing on success and one line on failure. No member is written until the last file has
// passed, so a failed reload leaves the earlier data in use.
std::optional<std::string> AssetDatabase::Load(const std::string& folder) {
    Loaded loaded;
    try {
        const std::filesystem::path dir(folder);
        LoadGems(loaded, dir);
        LoadLevels(loaded, dir);
        LoadVisualAnims(loaded, dir);
        LoadSounds(loaded, dir);
        LoadSettings(loaded, dir);
        LoadPraise(loaded, dir);
        LoadProps(loaded, dir);
    } catch (const LoadError& error) {
        return error.line;
    } catch (const std::exception& error) {
        // Covers what the libraries throw, such as a failed allocation, so that callers get a line
        // in these cases too.
        return folder + ": " + error.what();
    }
    // Moving a vector hands over its pointers and leaves the objects where they are, so links
    // between gems, levels and sounds survive. Objects of an earlier load are destroyed here.
    gems_ = std::move(loaded.gems);
    classicLevels_ = std::move(loaded.classic);
    randomLevel_ = std::move(loaded.random);
    timeRushStages_ = std::move(loaded.timeRushStages);
    timeRushRandomLevel_ = std::move(loaded.timeRushRandom);
    visualAnims_ = std::move(loaded.anims);
    praiseTiers_ = std::move(loaded.tiers);
    sounds_ = std::move(loaded.sounds);
    soundCollection_ = std::move(loaded.collection);
    settings_ = std::move(loaded.settings);
    flashGroups_ = std::move(loaded.flashGroups);
    rulesContent_ = loaded.rulesContent;
    // Holds plain pointers into praiseTiers_, so it is rebuilt after each load; without the clear,
    // a reload would leave dangling entries in front.
    praiseTierList_.clear();
    for (auto& tier : praiseTiers_) praiseTierList_.push_back(tier.get());
    loaded_ = true;
    return std::nullopt;
}

// Scans in file order and returns null for an unknown name; the database keeps ownership. The
// other Find methods work alike.
const GemSO* AssetDatabase::FindGem(const std::string& name) const {
    for (auto& gem : gems_)
        if (gem->name == name) return gem.get();
    return nullptr;
}

// Builds a new list on each call, in file order; the levels still belong to the database.
std::vector<const LevelSO*> AssetDatabase::ClassicLevels() const {
    std::vector<const LevelSO*> levels;
    for (auto& level : classicLevels_) levels.push_back(level.get());
    return levels;
}

// Empty when levels.json has no stages.
std::vector<const LevelSO*> AssetDatabase::TimeRushStages() const {
    std::vector<const LevelSO*> stages;
    for (auto& stage : timeRushStages_) stages.push_back(stage.get());
    return stages;
}

const VisualAnimSO* AssetDatabase::FindVisualAnim(const std::string& name) const {
    for (auto& anim : visualAnims_)
        if (anim->name == name) return anim.get();
    return nullptr;
}

const SoundSO* AssetDatabase::FindSound(const std::string& name) const {
    for (auto& sound : sounds_)
        if (sound->name == name) return sound.get();
    return nullptr;
}

const SettingSO* AssetDatabase::FindSetting(const std::string& settingName) const {
    for (auto& setting : settings_)
        if (setting->settingName == settingName) return setting.get();
    return nullptr;
}

const FlashGroupSO* AssetDatabase::FindFlashGroup(const std::string& name) const {
    for (auto& group : flashGroups_)
        if (group->name == name) return group.get();
    return nullptr;
}

AssetDatabase& AssetDatabase::Instance() {
    // Created at the first call and shared from then on.
    static AssetDatabase database;
    return database;
}

std::optional<std::string> AssetDatabase::EnsureLoaded() {
    AssetDatabase& database = Instance();
    // A failed first load leaves loaded_ unset, so the next call reads the files again.
    if (database.IsLoaded()) return std::nullopt;
    return database.Load(ResolveFolder("", ""));
}

std::string AssetDatabase::ResolveFolder(const std::string& requested, const std::string& executablePath) {
    namespace fs = std::filesystem;
    // Taken without a check, so a wrong folder shows up as a read error in Load and is not
    // silently replaced.
    if (!requested.empty()) return requested;
    std::error_code ec;
    // On Linux this link leads to the running program whatever the working directory; where it
    // cannot be read, the path given by the caller serves.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) exe = fs::path(executablePath);
    // If executablePath has to serve and is empty, this becomes the relative path assets.
    const fs::path beside = exe.parent_path() / "assets";
    // gems.json marks a usable folder. The overload with ec turns a file system error into not
    // found instead of an exception.
    if (fs::exists(beside / "gems.json", ec)) return beside.string();
    return GLIMMER_SOURCE_ASSETS;
}

}  // namespace Corvane
