#pragma once

#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "play/LevelSection.h"
#include "play/MapLevelsData.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

class Player;

// Builds a normal level from sections when its scene starts: the level's difficulty from its place on
// the world map picks the candidates of the map's layout, a shuffled order of them (kept in the
// profile until the level is won, so a retry is the same level) lays them out left to right between
// the start and the end section, and as the avatar runs the sections ahead are switched on and those
// well behind switched off. The generator stands at world x = 0.
class GenerateRandomLevel : public Component {
public:
    // Candidates drawn from the other difficulties, and the pool a layout needs for them.
    static constexpr int kMinEasy = 5;
    static constexpr int kMinMedium = 3;
    static constexpr int kMinHard = 3;
    // A section is switched on when the avatar is this far before its left edge.
    static constexpr float kLookAhead = 30.0f;

    int numberOfSections = 5;
    std::vector<MapLevelsData> mapLevelsData;
    LevelSection tutorial;
    std::vector<LevelSection> easySections, mediumSections, hardSections;
    std::vector<LevelSection> shuffledSections;
    std::vector<LevelSection> filterSections;
    std::vector<LevelSection> levelSections;
    std::vector<Ref<GameObject>> spawnedSections;
    std::vector<int> sectionWidths;
    Ref<PlayerDataController> playerData;
    Ref<Player> player;
    int mapDifficulty = 0;
    int currentPlayerPos = 0;
    // "Diffiulty": the name other tools read (docs/architecture.md, glossary).
    int currentTilemapDiffiulty = 0;
    int chosenMapLevel = 0;
    int currentSectionPosIndex = 0;

    // The section difficulty of a level: 0 for the first three levels of a map, 1 for the next
    // three, 2 and then 3 (which counts as hard); negative below the map's first level.
    static int SectionDifficulty(int playerCurrentPos, int mapDifficulty);
    // The sections a level of that difficulty draws from, in this order.
    static std::vector<LevelSection> Candidates(const std::vector<LevelSection>& easy,
                                                const std::vector<LevelSection>& medium,
                                                const std::vector<LevelSection>& hard, int difficulty);
    // Sections switched on right now.
    int ActiveSectionCount() const;

    std::string Inspect() const override;

protected:
    void Start() override;
    void Update() override;

private:
    void Assemble();
    // The layout's pool against what its candidate lists take; false when a level of it cannot be built
    // as authored (it is still built, from what there is).
    bool CheckPool(const MapLevelsData& layout) const;
    std::vector<int> Order();
    void Spawn();
};

}  // namespace paso::game
