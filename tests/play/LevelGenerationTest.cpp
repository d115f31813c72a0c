#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelWorld.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "play/GenerateRandomLevel.h"
#include "play/Player.h"
#include "play/TilemapData.h"
#include "profile/PlayerData.h"

namespace paso::game::test {
namespace {

LevelSection Section(const std::string& name, TileMapDifficulty difficulty, int width = 60) {
    LevelSection s;
    s.tilemapWidth = width;
    s.difficulty = difficulty;
    s.tilemap.name = name;
    s.tilemap.build = [width, difficulty](GameObject& root) {
        auto& data = root.AddComponent<TilemapData>();
        data.tilemapWidth = width;
        data.difficulty = difficulty;
    };
    return s;
}

// A layout whose pool is named e0.., m0.., h0.. by difficulty, listed interleaved so that the split
// by difficulty has to keep the authored order within each.
MapLevelsData Layout(int easy, int medium, int hard) {
    MapLevelsData layout;
    layout.startTileMap = Section("start", TileMapDifficulty::Easy, 20);
    layout.endTileMap = Section("end", TileMapDifficulty::Easy, 30);
    for (int i = 0; i < std::max({easy, medium, hard}); ++i) {
        if (i < easy) layout.tileMaps.push_back(Section("e" + std::to_string(i), TileMapDifficulty::Easy));
        if (i < medium)
            layout.tileMaps.push_back(Section("m" + std::to_string(i), TileMapDifficulty::Medium));
        if (i < hard) layout.tileMaps.push_back(Section("h" + std::to_string(i), TileMapDifficulty::Hard));
    }
    return layout;
}

std::string Names(const std::vector<LevelSection>& sections) {
    std::string out;
    for (const LevelSection& s : sections) out += (out.empty() ? "" : " ") + s.tilemap.name;
    return out;
}

struct Generated {
    explicit Generated(int currentLevel, int playerCurrentPos = 4, int mapDifficulty = 0,
                       std::vector<std::int32_t> stored = {}, MapLevelsData layout = Layout(6, 4, 4),
                       float avatarX = 3.0f) {
        w.data->UpdateMapLevels({0});
        w.data->UpdateMapCurrentLevel(currentLevel);
        w.data->UpdateMapPlayerCurrentPos(playerCurrentPos);
        w.data->UpdateMapDifficulty(mapDifficulty);
        w.data->UpdateMapGeneratedSections(std::move(stored));
        generator = &w.engine.CreateObject("LevelGenerator").AddComponent<GenerateRandomLevel>();
        generator->numberOfSections = 5;
        generator->mapLevelsData = {std::move(layout)};
        generator->tutorial = Section("tutorial", TileMapDifficulty::Easy, 120);
        player = &AvatarBuilder::Create(w.engine, {avatarX, 0.0f, 0.0f});
        w.engine.Step();
    }
    std::vector<std::int32_t> Stored() const { return w.data->GetMapCurrentGeneratedSections(); }

    LevelWorld w;
    GenerateRandomLevel* generator = nullptr;
    Player* player = nullptr;
};

// The section difficulty from the map position: three levels per step, and a position below the map's
// first level truncated towards zero (0 is easy, anything negative takes the hard list).
TEST(GenerateRandomLevel, DifficultyFromThePlaceOnTheMap) {
    struct Case {
        int pos, mapDifficulty, difficulty;
        const char* firstCandidates;
    };
    const Case cases[] = {
        {0, 0, 0, "e0 e1 e2 e3 e4 e5 m0 m1 m2 h0"},
        {2, 0, 0, "e0"},
        {3, 0, 1, "m0 m1 m2 m3 e0 e1 e2 e3 e4 h0 h1 h2"},
        {8, 0, 2, "h0 h1 h2 h3 e0 e1 e2 m0 m1 m2"},
        {9, 0, 3, "h0"},
        {19, 1, 3, "h0"},
        {12, 1, 0, "e0"},
        {8, 1, 0, "e0"},
        {5, 1, -1, "h0 h1 h2 h3 e0 e1 e2 m0 m1 m2"},
        {0, 2, -6, "h0"},
    };
    const MapLevelsData layout = Layout(6, 4, 4);
    std::vector<LevelSection> e, m, h;
    for (const LevelSection& s : layout.tileMaps) {
        (s.difficulty == TileMapDifficulty::Easy     ? e
         : s.difficulty == TileMapDifficulty::Medium ? m
                                                     : h)
            .push_back(s);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE("pos " + std::to_string(c.pos) + " map " + std::to_string(c.mapDifficulty));
        const int d = GenerateRandomLevel::SectionDifficulty(c.pos, c.mapDifficulty);
        EXPECT_EQ(d, c.difficulty);
        const std::string names = Names(GenerateRandomLevel::Candidates(e, m, h, d));
        EXPECT_EQ(names.rfind(c.firstCandidates, 0), 0u) << names;
    }
}

// A retried level is the same level: the order drawn on the first visit is stored and saved, and a
// later start (with another random state) uses it; once the chest clears it, a new order is drawn.
TEST(GenerateRandomLevel, SameOrderOnARetryNewOrderAfterTheChest) {
    Random::InitState(7);
    Generated first(4);
    const std::vector<std::int32_t> order = first.Stored();
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(Names(first.generator->levelSections).rfind("start ", 0), 0u);
    EXPECT_EQ(first.generator->levelSections.size(), 7u);
    PlayerDataController::PlayerData saved;
    const auto text = Files::ReadAll(first.w.dir.Path() / PlayerDataController::kFileName);
    ASSERT_TRUE(text.has_value()) << "the drawn order is saved at once";
    Json::Read(*text, saved);
    EXPECT_EQ(saved.map.currentLevelSections, order);

    Random::InitState(1234);
    Generated retry(4, 4, 0, order);
    EXPECT_EQ(Names(retry.generator->levelSections), Names(first.generator->levelSections));
    EXPECT_EQ(retry.Stored(), order);

    Random::InitState(1234);
    Generated afterChest(4);
    EXPECT_NE(afterChest.Stored(), order) << "a cleared order is drawn anew";
    EXPECT_NE(Names(afterChest.generator->levelSections), Names(first.generator->levelSections));
}

// The first level of all is the tutorial between start and end, but an order is still stored.
TEST(GenerateRandomLevel, FirstLevelIsTheTutorial) {
    Generated g(0, 0);
    EXPECT_EQ(Names(g.generator->levelSections), "start tutorial end");
    EXPECT_EQ(g.generator->sectionWidths, (std::vector<int>{0, 20, 140, 170}));
    EXPECT_EQ(g.Stored().size(), 5u);
}

// Sections are all built, off, in layout order at their offsets; section 0 goes on once the avatar is
// 30 units before it (x = -30), not earlier.
TEST(GenerateRandomLevel, SectionsBuiltOffAndTheStartOnAtMinusThirty) {
    Generated before(4, 4, 0, {}, Layout(6, 4, 4), -30.5f);
    ASSERT_EQ(before.generator->spawnedSections.size(), 7u);
    EXPECT_EQ(before.generator->ActiveSectionCount(), 0);
    const auto& second = before.generator->spawnedSections[1];
    ASSERT_TRUE(second);
    EXPECT_FLOAT_EQ(second->transform().position().x, 20.0f);
    EXPECT_EQ(second->GetComponent<TilemapData>()->tilemapWidth, 60);

    Generated at(4, 4, 0, {}, Layout(6, 4, 4), -30.0f);
    EXPECT_EQ(at.generator->ActiveSectionCount(), 1);
    EXPECT_TRUE(at.generator->spawnedSections[0]->activeSelf());
    EXPECT_EQ(at.generator->currentSectionPosIndex, 1);
}

// Faults that must not read out of range: a stored order past the candidates, a pool too small for
// its candidate lists, a level asking for more sections than a list holds. Each is logged.
TEST(GenerateRandomLevel, BadOrdersAndSmallPoolsAreReported) {
    struct Case {
        const char* name;
        std::vector<std::int32_t> stored;
        MapLevelsData layout;
        int playerCurrentPos;
        const char* logged;
        std::size_t sections;
    };
    const Case cases[] = {
        {"stored order past the candidates",
         {0, 1, 2, 3, 40},
         Layout(6, 4, 4),
         4,
         "does not fit the 12 candidates",
         7},
        {"negative stored index", {0, -1}, Layout(6, 4, 4), 4, "does not fit", 7},
        {"pool too small", {}, Layout(2, 1, 0), 8, "has 2 easy, 1 medium and 0 hard sections", 2 + 3},
        {"more sections than candidates",
         {},
         Layout(1, 1, 1),
         4,
         "as few as 3 candidate sections, fewer than the 5",
         2 + 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t mark = Log::Mark();
        Generated g(4, c.playerCurrentPos, 0, c.stored, c.layout);
        EXPECT_TRUE(Log::ContainsSince(mark, c.logged));
        EXPECT_EQ(g.generator->levelSections.size(), c.sections);
        for (std::int32_t i : g.Stored())
            EXPECT_LT(static_cast<std::size_t>(i), g.generator->filterSections.size());
    }
}

}  // namespace
}  // namespace paso::game::test
