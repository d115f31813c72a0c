#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "items/HairConfig.h"
#include "items/PotionsConfig.h"
#include "items/SkinConfig.h"

namespace paso::game {

// The item catalogues the scenes hand to their catalogue components: hair styles and armour skins
// in a boy and a girl list, and the potions. They are data files of the assets folder, checked as
// a whole when read: a fault names the file and the entry, and no list is handed out half read.
//
// Rules the files keep: a "version" of 1; every entry has its id, name, currency ("Coins" or
// "Gems"), a price of 0 or more, a description, and pictures that exist in the assets folder;
// hair and skin ids count 0, 1, 2... in list order (they pick the avatar's frames), with the boy
// and the girl list of equal length, and the avatar has its drawings of every look id (hair for
// both genders; torso for both and the legs of a skin); potion ids are distinct and heal more
// than nothing.
class ItemCatalogue {
public:
    static constexpr const char* kHairFile = "data/hair_styles.json";
    static constexpr const char* kSkinFile = "data/skins.json";
    static constexpr const char* kPotionsFile = "data/potions.json";
    static constexpr const char* kCoins = "Coins";
    static constexpr const char* kGems = "Gems";
    // Where the avatar's part drawings lie, named after the look id they show.
    static constexpr const char* kAvatarArt = "art/play/avatar/";

    // Reads the three files below `assets`; on a fault, none, with `error` saying which file and why.
    static std::unique_ptr<ItemCatalogue> Load(const std::filesystem::path& assets, std::string& error);

    // The game's catalogues, read from the assets folder on first use. When they cannot be used the
    // fault is logged once, SharedError() tells it, and the lists are empty.
    static ItemCatalogue& Shared();
    static const std::string& SharedError();

    std::vector<std::shared_ptr<HairConfig>> boyHairStyles;
    std::vector<std::shared_ptr<HairConfig>> girlHairStyles;
    std::vector<std::shared_ptr<SkinConfig>> boySkins;
    std::vector<std::shared_ptr<SkinConfig>> girlSkins;
    std::vector<std::shared_ptr<PotionsConfig>> potions;
};

}  // namespace paso::game
