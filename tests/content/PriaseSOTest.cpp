/*
 * Checks LoadPraiseTiers on the shipped praise.json and on small faulty files written to the
 * test's own folder. The result tests false on failure, and the reason goes into the string passed
 * in. Each faulty text is written, loaded, and its error searched for the path and the place of
 * the fault.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "content/PriaseSO.h"
#include "support/WorldFixture.h"

namespace {

class PriaseTiersTest : public Testing::WorldFixture {
protected:
    // Each call replaces the whole file, so the cases can share one path.
    std::string Write(const std::string& text) {
        std::filesystem::create_directories(dataDir);
        auto path = (dataDir / "praise.json").string();
        std::ofstream(path) << text;
        return path;
    }
};

TEST_F(PriaseTiersTest, AuthoredTiersLoadInRisingOrder) {
    std::string error;
    auto tiers = Corvane::LoadPraiseTiers(std::string(GLIMMER_SOURCE_ASSETS) + "/praise.json", error);
    ASSERT_TRUE(tiers) << error;
    ASSERT_GE(tiers->size(), 4u);
    // Begins at 1 to look back one tier. Equal counts fail too, as 5 after 5 does in the loader's
    // own check below.
    for (size_t i = 1; i < tiers->size(); ++i) EXPECT_GT((*tiers)[i].count, (*tiers)[i - 1].count);
}

TEST_F(PriaseTiersTest, BadFilesNameTheEntryAndField) {
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"{", "not valid JSON"},
        {R"({"tiers": []})", "field \"tiers\" must be a non-empty array"},
        {R"({"tiers": [{"count": 5, "praiseText": "a", "sprite": "s", "sound": "x"},
                       {"count": 5, "praiseText": "b", "sprite": "s", "sound": "x"}]})",
         "tiers[1]: field \"count\" must be larger"},
        {R"({"tiers": [{"count": 5, "praiseText": "a", "sound": "x"}]})", "tiers[0]: field \"sprite\""},
        {R"({"tiers": [{"count": "5", "praiseText": "a", "sprite": "s", "sound": "x"}]})", "tiers[0]: field \"count\""},
    };
    for (const auto& c : cases) {
        std::string error;
        auto path = Write(c.text);
        EXPECT_FALSE(Corvane::LoadPraiseTiers(path, error)) << c.text;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
    std::string error;
    // Nothing writes this file, so the failure comes from reading and not from parsing.
    EXPECT_FALSE(Corvane::LoadPraiseTiers((dataDir / "missing.json").string(), error));
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

}  // namespace
