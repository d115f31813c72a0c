/*
 * Numbers the capsules of one map and sets their state by comparing each one's place in the whole
 * chain with the player's current level. The level is read from the profile controller on every
 * call, so calling again after progress refreshes the map.
 */
#include "worldmap/MapLevel.h"

#include "platform/Engine.h"
#include "platform/Json.h"

namespace paso::game {

void MapLevel::SetCapsulesSettings(int difficulty) {
    if (!playerDataController) playerDataController = engine().FindObjectOfType<PlayerDataController>(true);
    currentlevel = playerDataController ? playerDataController->GetMapCurrentLevel() : 0;
    const int count = static_cast<int>(capsules.size());
    for (int i = 0; i < count; ++i) {
        CapsuleLevel* capsule = capsules[static_cast<std::size_t>(i)].Get();
        if (!capsule) continue;
        // Place in the chain, counted from 0: on the map with difficulty 2, capsule 3 is 23 and
        // shows level 24. It is Current when currentlevel is 23.
        const int global = kCapsulesPerMap * difficulty + i;
        if (global == currentlevel) {
            capsule->SetCapsuleType(CapsuleType::Current);
        } else if (global < currentlevel) {
            capsule->SetCapsuleType(CapsuleType::Completed);
        } else if (i != count - 1) {
            capsule->SetCapsuleType(CapsuleType::Locked);
        }
        // The boss capsule keeps its authored look until it is reached.
        capsule->SetLevelNum(global + 1);
    }
}

// Empty references are skipped, so a position in the result can differ from the one in capsules.
std::vector<CapsuleLevel*> MapLevel::GetCapsules() const {
    std::vector<CapsuleLevel*> out;
    for (const Ref<CapsuleLevel>& c : capsules) {
        if (c) out.push_back(c.Get());
    }
    return out;
}

std::string MapLevel::Inspect() const {
    JsonWriter writer;
    writer.BeginObject();
    writer.Key("id");
    writer.Int(id);
    writer.Key("currentlevel");
    writer.Int(currentlevel);
    writer.Key("capsules");
    writer.Int(static_cast<std::int64_t>(capsules.size()));
    writer.EndObject();
    return writer.Take();
}

}  // namespace paso::game
