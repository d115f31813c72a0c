#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/HairConfig.h"
#include "items/SkinConfig.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "profile/PlayerDataController.h"

namespace paso::game {

// The hair and skin catalogues of a scene, for the boy and the girl avatar, and the items of each
// that the profile owns. The boy and girl lists of a kind are parallel: entry i is the same item
// for both, so ownership read by the boy record's id holds for the girl record too.
class CharacterElements : public Component {
public:
    using HairList = std::vector<std::shared_ptr<HairConfig>>;
    using SkinList = std::vector<std::shared_ptr<SkinConfig>>;

    // Once: finds the profile and runs both filters.
    void InitElements();
    // Rebuild the owned lists and owned flags from the profile's owned hair styles and skins.
    void FilterHairStyles();
    void FilterSkins();

    // The lists themselves, not copies.
    HairList& GetBoyHairStyles() { return boyHairStyles; }
    HairList& GetGirlHairStyles() { return girlHairStyles; }
    HairList& GetBoyOwnedHairStyles() { return boyOwnedHairStyles; }
    HairList& GetGirlOwnedHairStyles() { return girlOwnedHairStyles; }
    SkinList& GetBoySkins() { return boySkins; }
    SkinList& GetGirlSkins() { return girlSkins; }
    SkinList& GetBoyOwnedSkins() { return boyOwnedSkins; }
    SkinList& GetGirlOwnedSkins() { return girlOwnedSkins; }

    std::string Inspect() const override;

    // Set when the scene is built.
    HairList boyHairStyles;
    HairList girlHairStyles;
    SkinList boySkins;
    SkinList girlSkins;
    // In catalogue order.
    HairList boyOwnedHairStyles;
    HairList girlOwnedHairStyles;
    SkinList boyOwnedSkins;
    SkinList girlOwnedSkins;
    Ref<PlayerDataController> playerData;
    bool isInit = false;

protected:
    void Awake() override;
};

}  // namespace paso::game
