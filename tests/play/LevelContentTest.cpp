/*
 * Plays the shipped level maps with a bot in a real engine world, frame by frame, and checks that
 * they can be finished. One test puts each section alone between flat pads; the other lets the
 * generator build a whole level and streams it. The play helpers assert nothing: they return a
 * result with a reason text, which the tests print on failure. In both helpers the bot is given
 * the maps at the same x offsets as the world, so the two must stay in step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "LevelWorld.h"
#include "SectionBot.h"
#include "platform/Log.h"
#include "platform/ui/Camera.h"
#include "play/GenerateRandomLevel.h"
#include "play/LevelSettings.h"
#include "scenes/GeneratedLevelScreen.h"
#include "scenes/LevelSectionBuilder.h"

namespace paso::game::test {
namespace {

// Returns the texts rather than a count, so a failed comparison with an empty list prints the
// errors themselves. The mark has to be taken before the action under test.
std::vector<std::string> ErrorsSince(std::size_t mark) {
    std::vector<std::string> out;
    for (const LogLine& line : Log::Since(mark)) {
        if (line.level == LogLevel::Error) out.push_back(line.text);
    }
    return out;
}

// The map a section was read from: "pradera-start" is levels/pradera/start.tmj.
std::string FileOf(const LevelSection& section) {
    std::string name = section.tilemap.name;
    // Only the first dash splits: "a-b-c" gives levels/a/b-c.tmj. Without a dash, npos + 1 wraps
    // to 0 and the whole name serves as both folder and file.
    const auto dash = name.find('-');
    return "levels/" + name.substr(0, dash) + "/" + name.substr(dash + 1) + ".tmj";
}

// `reached` is the furthest x, not the last one, and starts at 0, the section's left edge. `how`
// is empty after a plain crossing, "chest" after a chest, and otherwise the reason for the
// failure.
struct Outcome {
    bool crossed = false;
    float reached = 0.0f;
    std::string how;
};

// One section between two stretches of flat ground, played by the bot from the left stretch.
Outcome PlayAlone(const std::shared_ptr<const TiledMap>& map, const std::string& theme, float energy) {
    LevelWorld w(energy);
    const auto pad = LevelSectionBuilder::FlatGround(20);
    const float width = static_cast<float>(map->columns);
    for (const auto& [m, x] : {std::pair{pad, -20.0f}, std::pair{map, 0.0f}, std::pair{pad, width}}) {
        GameObject& root = w.engine.CreateObject("Section");
        LevelSectionBuilder::Build(root, *m, theme);
        root.transform().SetPosition({x, 0, 0});
    }
    w.engine.CreateObject("Level").AddComponent<LevelSettings>();
    Player& player = AvatarBuilder::Create(w.engine, {-15.0f, -3.1f, 0});
    // The bot gets raw pointers; `pad` and `map` hold the maps until the run is over.
    SectionBot bot({{pad.get(), -20.0f}, {map.get(), 0.0f}, {pad.get(), width}});
    Outcome out;
    const bool hasChest = std::any_of(map->objects.begin(), map->objects.end(),
                                      [](const TiledMap::Object& o) { return o.type == "chest"; });
    for (int frame = 0; frame < 60 * 30; ++frame) {
        bot.Act(w.engine, player);
        w.engine.Step();
        const Vector3 p = player.transform().position();
        out.reached = std::max(out.reached, p.x);
        // Two units past the right edge: a section of 60 columns needs x > 62. This is tested
        // before the fall, so a crossing wins if both happen in one step.
        if (p.x > width + 2.0f) {
            out.crossed = true;
            return out;
        }
        // A section with a chest may end in a wall, where x never passes the width. The level
        // number going from 0 to 1 shows that the chest was reached.
        if (hasChest && w.data->GetMapCurrentLevel() == 1) {
            out.crossed = true;
            out.how = "chest";
            return out;
        }
        if (p.y < TiledMap::kBottom - 1.0f || player.isDead) {
            out.how = "fell or died at x " + std::to_string(p.x);
            return out;
        }
    }
    out.how = "stuck at x " + std::to_string(out.reached);
    return out;
}

// Every shipped section loads without an error, is as wide as it says with the ground joining at both
// edges, and a bot playing it alone gets across (an unplayable section fails here, not in a child's hands).
TEST(LevelContent, EverySectionLoadsAndIsCrossedAlone) {
    const std::size_t mark = Log::Mark();
    const auto layouts = LevelSectionBuilder::LoadLayouts();
    ASSERT_TRUE(layouts.has_value());
    EXPECT_EQ(ErrorsSince(mark), std::vector<std::string>{});
    ASSERT_GE(layouts->layouts.size(), 3u);
    for (const auto& layout : layouts->layouts) {
        // Pointers into `layouts`, not copies: the end section is recognised below by its address.
        // The tutorial is played too, but does not count towards the difficulty minimums.
        std::vector<const LevelSection*> sections{&layout.data.startTileMap, &layout.tutorial};
        for (const LevelSection& s : layout.data.tileMaps) sections.push_back(&s);
        sections.push_back(&layout.data.endTileMap);
        int counts[3] = {0, 0, 0};
        for (const LevelSection& s : layout.data.tileMaps) ++counts[static_cast<int>(s.difficulty)];
        // The minimums match what the candidate lists in LevelGenerationTest borrow: the medium
        // list takes five easy and three hard sections, the hard list m0 to m2.
        EXPECT_GE(counts[0], 5) << layout.theme;
        EXPECT_GE(counts[1], 3) << layout.theme;
        EXPECT_GE(counts[2], 3) << layout.theme;
        for (const LevelSection* s : sections) {
            SCOPED_TRACE(s->tilemap.name);
            std::string error;
            const auto map = TiledMap::Load(FileOf(*s), error);
            ASSERT_TRUE(map.has_value()) << error;
            EXPECT_EQ(s->tilemapWidth, map->columns);
            // The end section closes the level with its wall: only its left edge joins.
            const bool last = s == &layout.data.endTileMap;
            // A map of 60 columns is checked at columns 0 and 59, the end section at 0 only.
            for (int column : last ? std::vector<int>{0} : std::vector<int>{0, map->columns - 1}) {
                EXPECT_EQ(map->ground.At(column, 14), TiledMap::kGrass)
                    << "the ground joins at column " << column;
                EXPECT_EQ(map->ground.At(column, 13), 0) << "nothing stands on the joining edge " << column;
            }
            // Rested, and tired (below one slot the avatar runs slower and jumps lower).
            for (float energy : {3.5f, 0.95f}) {
                // Each energy gets a fresh world, so the first run leaves nothing behind for the
                // second.
                const Outcome out = PlayAlone(std::make_shared<const TiledMap>(*map), layout.theme, energy);
                EXPECT_TRUE(out.crossed) << out.how << " with energy " << energy;
            }
        }
    }
}

// `sections` stays 0 if a map fails to load, with the load error in `how`.
struct LevelRun {
    bool won = false;
    int mostSectionsOn = 0;
    int sections = 0;
    std::string how;
};

LevelRun PlayLevel(int layout, int currentLevel) {
    LevelWorld w;
    // The profile is filled before the world is built, because the generator chooses its sections
    // from it.
    w.data->UpdateMapLevels({layout});
    w.data->UpdateMapCurrentLevel(currentLevel);
    w.data->UpdateMapPlayerCurrentPos(currentLevel);
    GameObject& camera = w.engine.CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.AddComponent<Camera>();
    w.engine.CreateObject("Level").AddComponent<LevelSettings>();
    GenerateRandomLevel& generator = GeneratedLevelScreen::BuildWorld(w.engine);
    // The generator's section list and offsets are read only after this first step.
    w.engine.Step();
    LevelRun run;
    std::vector<std::shared_ptr<const TiledMap>> maps;
    std::vector<SectionBot::Placed> placed;
    for (std::size_t i = 0; i < generator.levelSections.size(); ++i) {
        std::string error;
        auto map = TiledMap::Load(FileOf(generator.levelSections[i]), error);
        if (!map) {
            run.how = error;
            return run;
        }
        // Held by shared_ptr so that each map keeps its address while the vector grows; `placed`
        // points at them.
        maps.push_back(std::make_shared<const TiledMap>(std::move(*map)));
        // `sectionWidths` holds left edges, not widths: sections 20, 120 and 30 wide give 0, 20,
        // 140, 170, the last being the level's end.
        placed.push_back({maps.back().get(), static_cast<float>(generator.sectionWidths[i])});
    }
    run.sections = static_cast<int>(maps.size());
    SectionBot bot(placed);
    Player* player = w.engine.FindObjectOfType<Player>();
    for (int frame = 0; frame < 60 * 120 && player; ++frame) {
        bot.Act(w.engine, *player);
        w.engine.Step();
        // Sampled after every step, so a brief peak is caught too.
        run.mostSectionsOn = std::max(run.mostSectionsOn, generator.ActiveSectionCount());
        if (w.data->GetMapCurrentLevel() == currentLevel + 1) {
            run.won = true;
            return run;
        }
        const Vector3 p = player->transform().position();
        if (p.y < TiledMap::kBottom - 1.0f || player->isDead) {
            run.how = "fell or died at x " + std::to_string(p.x);
            return run;
        }
    }
    run.how = "time ran out";
    return run;
}

// Every layout's whole level, streamed as it is played, is won by the bot, and no more than three
// sections are ever switched on; the very first level (the tutorial) too.
TEST(LevelContent, EveryLayoutsLevelIsWonStreamingThreeSectionsAtMost) {
    struct Case {
        int layout, currentLevel, sections;
    };
    // Level 0 is start, tutorial and end, hence 3; the others have five drawn sections between
    // start and end, hence 7.
    for (const Case& c : {Case{0, 0, 3}, Case{0, 4, 7}, Case{1, 4, 7}, Case{2, 4, 7}, Case{1, 8, 7}}) {
        SCOPED_TRACE("layout " + std::to_string(c.layout) + ", level " + std::to_string(c.currentLevel));
        const LevelRun run = PlayLevel(c.layout, c.currentLevel);
        EXPECT_EQ(run.sections, c.sections);
        EXPECT_TRUE(run.won) << run.how;
        EXPECT_LE(run.mostSectionsOn, 3);
        // The lower bound shows that sections really were switched on together, which the upper
        // bound alone would not.
        EXPECT_GE(run.mostSectionsOn, 2);
    }
}

}  // namespace
}  // namespace paso::game::test
