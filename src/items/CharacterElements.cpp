/*
 * Works out which catalogue looks the profile owns and records the answer twice: as a flag on each
 * shared record and as separate owned lists. InitElements finds the profile and then runs both
 * filters, which can be called again later to pick up changes in ownership. The avatar slots copy
 * from the owned lists, so they have to reload after a filter has run.
 */
#include "items/CharacterElements.h"

#include "platform/Engine.h"
#include "platform/JsonWriter.h"
#include "platform/Log.h"
#include "profile/Equipment.h"
#include "profile/HairStyles.h"

namespace paso::game {

namespace {

// Ownership is read from the boy record's id and applied to the girl record at the same index; an
// owned id no record carries is ignored, and one owned twice appears twice.
template <class Config, class Owned>
void Filter(std::vector<std::shared_ptr<Config>>& boys, std::vector<std::shared_ptr<Config>>& girls,
            std::vector<std::shared_ptr<Config>>& boysOwned, std::vector<std::shared_ptr<Config>>& girlsOwned,
            const std::vector<Owned>& owned) {
    // Emptied first, so a repeated call rebuilds the lists and does not append to them.
    boysOwned = {};
    girlsOwned = {};
    for (std::size_t i = 0; i < boys.size(); ++i) {
        // A girl list shorter than the boy list gives null here, and the boy entry is still
        // handled on its own.
        Config* girl = i < girls.size() ? girls[i].get() : nullptr;
        // Cleared before the search, so an item that has left the profile loses its flag.
        boys[i]->SetOwnedStatus(false);
        if (girl) girl->SetOwnedStatus(false);
        // The catalogue drives the outer loop, so owned ids 2 and 0 come out as 0, 2.
        for (const Owned& entry : owned) {
            if (entry.itemID != boys[i]->GetID()) continue;
            boys[i]->SetOwnedStatus(true);
            boysOwned.push_back(boys[i]);
            if (girl) {
                girl->SetOwnedStatus(true);
                girlsOwned.push_back(girls[i]);
            }
        }
    }
}

template <class List>
void WriteIds(JsonWriter& w, const char* key, const List& list) {
    w.Key(key);
    w.BeginArray();
    for (const auto& item : list) w.Int(item->GetID());
    w.EndArray();
}

}  // namespace

void CharacterElements::Awake() { InitElements(); }

void CharacterElements::InitElements() {
    // Code that needs the lists early may call this before Awake does; the later call then returns
    // here.
    if (isInit) return;
    isInit = true;
    playerData = engine().FindObjectOfType<PlayerDataController>(true);
    FilterHairStyles();
    FilterSkins();
}

void CharacterElements::FilterHairStyles() {
    PlayerDataController* profile = playerData.Get();
    // Filter is not reached, so the lists and flags stay as they were, which on a fresh component
    // means empty.
    if (!profile) {
        Log::Error("CharacterElements: no profile in the scene; no hair style counts as owned");
        return;
    }
    Filter(boyHairStyles, girlHairStyles, boyOwnedHairStyles, girlOwnedHairStyles,
           profile->GetHairStylesList());
}

void CharacterElements::FilterSkins() {
    Log::Info("boy skins: " + std::to_string(boySkins.size()));
    PlayerDataController* profile = playerData.Get();
    if (!profile) {
        Log::Error("CharacterElements: no profile in the scene; no skin counts as owned");
        return;
    }
    Filter(boySkins, girlSkins, boyOwnedSkins, girlOwnedSkins, profile->GetEquipmentList());
}

std::string CharacterElements::Inspect() const {
    JsonWriter w;
    w.BeginObject();
    WriteIds(w, "boyOwnedHairStyles", boyOwnedHairStyles);
    WriteIds(w, "girlOwnedHairStyles", girlOwnedHairStyles);
    WriteIds(w, "boyOwnedSkins", boyOwnedSkins);
    WriteIds(w, "girlOwnedSkins", girlOwnedSkins);
    w.Key("isInit");
    w.Bool(isInit);
    w.EndObject();
    return w.Take();
}

}  // namespace paso::game
