/*
 * Builds the level once in Start, then only switches sections on and off in Update. Assemble turns
 * profile values into a layout and a difficulty, splits the pool by difficulty, gathers candidates
 * and gets from Order the indices to place; Spawn then creates the sections, all inactive. Stored
 * orders are positions in filterSections, so they mean the same level only while the pool and the
 * candidate rules stay unchanged. sectionWidths holds running left edges, one entry more than
 * spawnedSections, and Update relies on that.
 */
#include "play/GenerateRandomLevel.h"

#include <algorithm>
#include <string>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "play/Player.h"

namespace paso::game {

namespace {

// Takes sections from the front of the list; the minimum keeps the end iterator inside a source
// shorter than count.
void Append(std::vector<LevelSection>& to, const std::vector<LevelSection>& from, std::size_t count) {
    to.insert(to.end(), from.begin(),
              from.begin() + static_cast<std::ptrdiff_t>(std::min(count, from.size())));
}

std::string Names(const std::vector<LevelSection>& sections) {
    std::string out;
    for (const LevelSection& s : sections) out += (out.empty() ? "" : ", ") + s.tilemap.name;
    return out;
}

}  // namespace

// With mapDifficulty 2, positions 20 to 22 give 0, 23 to 25 give 1 and 29 gives 3. Position 17
// gives -3 / 3 = -1, which Candidates treats as hard.
int GenerateRandomLevel::SectionDifficulty(int playerCurrentPos, int mapDifficulty) {
    // Integer division truncates towards zero: a position just below the map's first level gives 0.
    return (playerCurrentPos - 10 * mapDifficulty) / 3;
}

std::vector<LevelSection> GenerateRandomLevel::Candidates(const std::vector<LevelSection>& easy,
                                                          const std::vector<LevelSection>& medium,
                                                          const std::vector<LevelSection>& hard,
                                                          int difficulty) {
    // The level's own difficulty goes in whole and the other two lend the first few of their
    // lists. Stored orders index this list, so changing the sequence or the counts here changes
    // the level a retry rebuilds.
    std::vector<LevelSection> out;
    if (difficulty == 0) {
        Append(out, easy, easy.size());
        Append(out, medium, 3);
        Append(out, hard, 1);
    } else if (difficulty == 1) {
        Append(out, medium, medium.size());
        Append(out, easy, 5);
        Append(out, hard, 3);
    } else {
        Append(out, hard, hard.size());
        Append(out, easy, 3);
        Append(out, medium, 3);
    }
    return out;
}

// Assemble reads playerData at once, so the lookup has to come first. Without a player the level
// is still built, but Update switches nothing on.
void GenerateRandomLevel::Start() {
    playerData = engine().FindObjectOfType<PlayerDataController>();
    player = engine().FindObjectOfType<Player>();
    Assemble();
}

// Only logs and reports: Assemble builds the level either way, because Order limits the number of
// sections to the candidates there are.
bool GenerateRandomLevel::CheckPool(const MapLevelsData& layout) const {
    std::size_t counts[3] = {0, 0, 0};
    for (const LevelSection& s : layout.tileMaps) {
        const auto d = static_cast<std::size_t>(s.difficulty);
        // Any value outside the three difficulties stays uncounted, a negative one too, since the
        // cast makes it huge.
        if (d < 3) ++counts[d];
    }
    bool ok = true;
    if (counts[0] < kMinEasy || counts[1] < kMinMedium || counts[2] < kMinHard) {
        Log::Error("level layout " + std::to_string(chosenMapLevel) + " has " + std::to_string(counts[0]) +
                   " easy, " + std::to_string(counts[1]) + " medium and " + std::to_string(counts[2]) +
                   " hard sections; it needs at least 5, 3 and 3");
        ok = false;
    }
    // The smallest candidate list of the layout, over the three difficulties.
    const std::size_t smallest =
        std::min({counts[0] + std::min<std::size_t>(counts[1], 3) + std::min<std::size_t>(counts[2], 1),
                  counts[1] + std::min<std::size_t>(counts[0], 5) + std::min<std::size_t>(counts[2], 3),
                  counts[2] + std::min<std::size_t>(counts[0], 3) + std::min<std::size_t>(counts[1], 3)});
    // With the minimum pool of 5, 3 and 3 the lists hold 9, 11 and 9, so up to 9 sections pass. A
    // negative numberOfSections is taken as 0, as the cast to unsigned would turn it into a huge
    // number.
    if (static_cast<std::size_t>(std::max(numberOfSections, 0)) > smallest) {
        Log::Error("level layout " + std::to_string(chosenMapLevel) + " gives as few as " +
                   std::to_string(smallest) + " candidate sections, fewer than the " +
                   std::to_string(numberOfSections) + " a level takes");
        ok = false;
    }
    return ok;
}

void GenerateRandomLevel::Assemble() {
    if (!playerData) {
        Log::Error("level generator: no profile in the scene, no level built");
        return;
    }
    mapDifficulty = playerData->GetMapDifficulty();
    currentPlayerPos = playerData->GetMapPlayerCurrentPos();
    currentTilemapDiffiulty = SectionDifficulty(currentPlayerPos, mapDifficulty);

    const std::vector<std::int32_t>& levels = playerData->GetMapLevels();
    const int mapIndex = playerData->GetMapCurrentIndex();
    // A map index outside the stored levels quietly picks layout 0, whereas a stored level without
    // a layout is logged below.
    chosenMapLevel = mapIndex >= 0 && mapIndex < static_cast<int>(levels.size())
                         ? levels[static_cast<std::size_t>(mapIndex)]
                         : 0;
    if (chosenMapLevel < 0 || chosenMapLevel >= static_cast<int>(mapLevelsData.size())) {
        Log::Error("level generator: no layout " + std::to_string(chosenMapLevel) + " among " +
                   std::to_string(mapLevelsData.size()) + "; the first layout is used");
        chosenMapLevel = 0;
    }
    // With no layouts the range check above has already logged and fallen back to 0, so this
    // return is what keeps the indexing below valid.
    if (mapLevelsData.empty()) {
        Log::Error("level generator: no layouts, no level built");
        return;
    }
    const MapLevelsData& layout = mapLevelsData[static_cast<std::size_t>(chosenMapLevel)];
    CheckPool(layout);
    // The copy keeps the pool's order; shuffling happens later, on indices, in Order.
    shuffledSections = layout.tileMaps;

    easySections.clear();
    mediumSections.clear();
    hardSections.clear();
    for (const LevelSection& s : shuffledSections) {
        // A section with any other difficulty lands in no list and so is never a candidate.
        switch (s.difficulty) {
            case TileMapDifficulty::Easy:
                easySections.push_back(s);
                break;
            case TileMapDifficulty::Medium:
                mediumSections.push_back(s);
                break;
            case TileMapDifficulty::Hard:
                hardSections.push_back(s);
                break;
        }
    }
    filterSections = Candidates(easySections, mediumSections, hardSections, currentTilemapDiffiulty);
    if (currentTilemapDiffiulty == 0) Log::Info("level candidates: " + Names(filterSections));

    // The order is settled before the tutorial check, so at current level 0 one is also read or
    // drawn and saved, though only the tutorial section is placed.
    const std::vector<int> order = Order();
    // The leading 0 is the left edge of the start section; Spawn adds the right edge of each
    // section after it.
    sectionWidths = {0};
    levelSections = {layout.startTileMap};
    if (playerData->GetMapCurrentLevel() != 0) {
        for (int index : order) {
            Log::Info("level section " + std::to_string(index));
            levelSections.push_back(filterSections[static_cast<std::size_t>(index)]);
        }
    } else {
        levelSections.push_back(tutorial);
    }
    levelSections.push_back(layout.endTileMap);
    Spawn();
}

// Returns indices into filterSections, which must be filled beforehand. An order already in the
// profile wins over a new draw.
std::vector<int> GenerateRandomLevel::Order() {
    const int count = static_cast<int>(filterSections.size());
    std::vector<std::int32_t>& stored = playerData->GetMapCurrentGeneratedSections();
    if (!stored.empty()) {
        // An order from another layout or an edited profile could point past the candidates: it is
        // drawn anew rather than read out of range.
        const bool fits =
            std::all_of(stored.begin(), stored.end(), [count](int i) { return i >= 0 && i < count; });
        // A fitting order is used at its stored length, even if numberOfSections has changed
        // since.
        if (fits) return {stored.begin(), stored.end()};
        Log::Error("level generator: the stored section order does not fit the " + std::to_string(count) +
                   " candidates; a new one is drawn");
    }
    std::vector<int> indices(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) indices[static_cast<std::size_t>(i)] = i;
    // Each slot swaps with itself or a later one, so the list stays a permutation and no candidate
    // index comes up twice.
    for (int i = 0; i < count; ++i)
        std::swap(indices[static_cast<std::size_t>(i)],
                  indices[static_cast<std::size_t>(Random::Range(i, count))]);
    // Of 9 candidates with numberOfSections 5, the first 5 shuffled indices stay; of 4 candidates,
    // all 4 do. A negative setting gives an empty order.
    indices.resize(static_cast<std::size_t>(std::clamp(numberOfSections, 0, count)));
    playerData->UpdateMapGeneratedSections({indices.begin(), indices.end()});
    playerData->SavePlayerData();
    return indices;
}

// Widths 20, 60 and 60 put the sections at x 0, 20 and 80 and leave sectionWidths as {0, 20, 80,
// 140}. The positions are local, and match the world x that Update compares only while the
// generator stands at 0.
void GenerateRandomLevel::Spawn() {
    int offset = 0;
    for (const LevelSection& s : levelSections) {
        GameObject& section = engine().Instantiate(s.tilemap, transform());
        section.transform().SetLocalPosition({static_cast<float>(offset), 0.0f, 0.0f});
        spawnedSections.emplace_back(section);
        section.SetActive(false);
        offset += s.tilemapWidth;
        sectionWidths.push_back(offset);
    }
}

void GenerateRandomLevel::Update() {
    // A loop rather than a single step, so an avatar that starts or jumps far ahead gets all the
    // sections it needs in one frame. The last edge is the level's right end and has no section,
    // hence the -1; with no level built the bound is -1 and nothing runs.
    while (player && currentSectionPosIndex < static_cast<int>(sectionWidths.size()) - 1) {
        const float x = player->transform().position().x;
        // With edges 0, 60 and 120, section 1 comes on at x = 30; at x = 90 section 2 comes on and
        // section 0 goes off.
        if (x <
            static_cast<float>(sectionWidths[static_cast<std::size_t>(currentSectionPosIndex)]) - kLookAhead)
            break;
        if (auto& on = spawnedSections[static_cast<std::size_t>(currentSectionPosIndex)]) on->SetActive(true);
        // At most three neighbouring sections stay on, whatever the level's length.
        if (currentSectionPosIndex >= 2) {
            if (auto& off = spawnedSections[static_cast<std::size_t>(currentSectionPosIndex - 2)])
                off->SetActive(false);
        }
        // The index only grows, so a section switched off here stays off if the avatar turns back.
        ++currentSectionPosIndex;
    }
}

int GenerateRandomLevel::ActiveSectionCount() const {
    int n = 0;
    // References that no longer hold an object count as off.
    for (const Ref<GameObject>& s : spawnedSections) n += s && s->activeSelf() ? 1 : 0;
    return n;
}

// Writes a JSON object; its sectionWidths are the running edges with the leading 0, not the width
// of each section.
std::string GenerateRandomLevel::Inspect() const {
    std::string widths;
    for (int w : sectionWidths) widths += (widths.empty() ? "" : ",") + std::to_string(w);
    std::string names;
    for (const LevelSection& s : levelSections)
        names += (names.empty() ? "\"" : ",\"") + s.tilemap.name + "\"";
    return "{\"numberOfSections\":" + std::to_string(numberOfSections) +
           ",\"mapDifficulty\":" + std::to_string(mapDifficulty) +
           ",\"currentPlayerPos\":" + std::to_string(currentPlayerPos) +
           ",\"currentTilemapDiffiulty\":" + std::to_string(currentTilemapDiffiulty) +
           ",\"chosenMapLevel\":" + std::to_string(chosenMapLevel) +
           ",\"currentSectionPosIndex\":" + std::to_string(currentSectionPosIndex) +
           ",\"activeSections\":" + std::to_string(ActiveSectionCount()) + ",\"sectionWidths\":[" + widths +
           "],\"levelSections\":[" + names + "]}";
}

}  // namespace paso::game
