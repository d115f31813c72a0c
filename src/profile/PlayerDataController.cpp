/*
 * Loads, repairs and saves the player's profile and gives other components access to it. Awake
 * runs InitElements, which finds the rank table, fixes the file path and lets LoadLocalFiles
 * choose between the main file, the backup and a fresh profile. The accessors then work on the one
 * record behind playerData; many change memory only, so a caller that wants the change kept must
 * follow with SavePlayerData. Save hands the serialised text to the file writer together with two
 * flags, mainFileClean_ and savedSinceLoad_, which tell whether the present file may become the
 * backup. Rank and energy are tied: after a change of avatar.rank, ApplyRankRow has to run,
 * because EnergyLimit reads the row it selects.
 */
#include "profile/PlayerDataController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/Engine.h"
#include "platform/FileWriter.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "profile/PlayerData.h"
#include "profile/ProgressHistory.h"

namespace paso::game {

namespace fs = std::filesystem;

namespace {

// Counters and balances stop at their type's limits instead of wrapping around.
template <class T>
T AddSaturating(T value, T delta) {
    T sum;
    // The builtin returns true when the exact sum does not fit T. A delta of 0 cannot overflow, so
    // the sign of delta tells which limit was passed: for 32 bits, 2147483600 + 100 gives
    // 2147483647.
    if (__builtin_add_overflow(value, delta, &sum)) {
        return delta > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    }
    return sum;
}

// Builds the field list for the log line about fields of the wrong type; an empty list gives an
// empty string.
std::string JoinPaths(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& p : paths) {
        if (!text.empty()) text += ", ";
        text += p;
    }
    return text;
}

// Gives `from` the second name `to` without copying, replacing what `to` held only once the new name
// is in place; copies where the file system has no hard links. The file at `from` stays.
bool LinkOrCopy(const std::string& from, const std::string& to) {
    // The staging name lies beside the target, so the rename stays within one file system.
    const std::string staging = to + ".tmp";
    std::error_code ec;
    // A staging name left by an interrupted run would make create_hard_link fail. The error of
    // this removal does not matter, since the next call sets ec anew.
    fs::remove(staging, ec);
    fs::create_hard_link(from, staging, ec);
    if (!ec) fs::rename(staging, to, ec);
    // A rename onto a second name of the same file succeeds and leaves the staging name.
    if (!ec) {
        // After a rename that really moved the staging name there is nothing left to remove, which
        // is not an error; the result is true either way.
        fs::remove(staging, ec);
        return true;
    }
    // Reached when the link or the rename failed. The staging name may exist in the second case,
    // so it is cleared before falling back to a copy.
    fs::remove(staging, ec);
    const std::optional<std::string> content = Files::ReadAll(from);
    // A source that cannot be read gives false and leaves the target alone; an empty but readable
    // source is still copied.
    return content && Files::WriteAtomic(to, *content, FileMode::OwnerOnly);
}

}  // namespace

// Constructor and destructor are defined here because the header only declares PlayerData, and
// unique_ptr needs the complete type to create and delete it.
PlayerDataController::PlayerDataController() : playerData(std::make_unique<PlayerData>()) {}

// Waits so that a save already handed to the file writer is finished before the component goes.
// The result is dropped, as there is no later save to try again.
PlayerDataController::~PlayerDataController() { WaitForSaves(); }

void PlayerDataController::Awake() { InitElements(); }

void PlayerDataController::OnApplicationPause(bool pause) {
    // The engine may report the same state twice; only the change to the background saves.
    if (pause && !isPaused) {
        // Set before the work, so that a second report of the same pause does not save and upload
        // again.
        isPaused = true;
        // The system may end a paused application at any moment: the save must be on disk first.
        SavePlayerData();
        // The result is not tested: the upload starts even if the write failed, because the record
        // in memory is still the valid one.
        WaitForSaves();
        UploadPlayerDataOnPause();
    } else if (!pause && isPaused) {
        // Coming back writes nothing; it only arms the next pause.
        isPaused = false;
    }
}

// Saves regardless of isPaused, so a quit that follows a pause writes the profile once more.
void PlayerDataController::OnApplicationQuit() {
    SavePlayerData();
    WaitForSaves();
}

// Lifecycle and file operations.

void PlayerDataController::InitElements() {
    // A repeated call must not reach LoadLocalFiles again, which would replace unsaved changes in
    // memory with the contents of the file.
    if (isInit) return;
    isInit = true;
    // Looked up before loading, because the load ends in ApplyRankRow, which silently does nothing
    // without a rank table.
    playerRanks = engine().FindObjectOfType<PlayerRanks>();
    if (!playerRanks)
        Log::Error("PlayerDataController: no PlayerRanks in the scene; energy has no upper limit");
    // Until this is set, Save refuses to write, WaitForSaves reports success and DeleteData does
    // nothing.
    playerDataPath = (Files::DataFolder() / kFileName).string();
    LoadLocalFiles();
}

void PlayerDataController::LoadLocalFiles() {
    // Both flags describe the file at the main name. Nothing is known about it until it has been
    // read, so neither may carry over from an earlier load.
    mainFileClean_ = false;
    savedSinceLoad_ = false;
    const std::string backup = BackupPath();
    // Records are put in place of the current one: the getters hand out its lists.
    auto record = std::make_unique<PlayerData>();
    // A missing file is handled apart from a bad one: there is nothing to keep aside, and even a
    // backup with some bad fields beats a fresh profile.
    if (!Files::Exists(playerDataPath)) {
        // A first start, or a crash while the main file was being replaced: a backup then still
        // holds the profile.
        if (Files::Exists(backup) && ReadProfileFile(backup, *record) != ProfileRead::Unreadable) {
            Log::Error("the profile file " + playerDataPath + " is missing; the profile is restored from " +
                       backup);
            RestoreFromBackup(std::move(record));
            return;
        }
        CreatePlayerData();
        return;
    }
    // Reads into a separate record, so a file that turns out unusable leaves the current profile
    // untouched.
    const ProfileRead main = ReadProfileFile(playerDataPath, *record);
    if (main == ProfileRead::Clean) {
        *playerData = std::move(*record);
        mainFileClean_ = true;
        ApplyRankRow();
        return;
    }
    // Has to come before any save: RestoreFromBackup and CreatePlayerData both write to the main
    // name, and the bad contents would then be gone from it.
    KeepAside(playerDataPath);

    // A backup that reads better than the main file wins: a clean one over fields of the wrong type,
    // any readable one over an unreadable file.
    auto fromBackup = std::make_unique<PlayerData>();
    // A missing backup counts as Unreadable without the error that trying to read it would log.
    const ProfileRead second =
        Files::Exists(backup) ? ReadProfileFile(backup, *fromBackup) : ProfileRead::Unreadable;
    // Relies on the declaration order Unreadable, Partial, Clean in ProfileRead. A Partial main
    // file loses to a Clean backup, but on a tie the main file stays ahead, being the newer of the
    // two: Partial against Partial goes on to the next branch.
    if (second > main) {
        Log::Info("profile restored from " + backup);
        RestoreFromBackup(std::move(fromBackup));
        return;
    }
    if (main == ProfileRead::Partial) {
        // No better copy: the rest of the profile is worth more than the few bad fields. The file is
        // not clean, so the next save writes over it without making it the backup.
        *playerData = std::move(*record);
        ApplyRankRow();
        return;
    }
    // Both copies are Unreadable here: a Partial main file has returned above, and a better backup
    // was restored.
    Log::Error("no usable profile backup at " + backup + "; starting a fresh profile");
    CreatePlayerData();
}

void PlayerDataController::RestoreFromBackup(std::unique_ptr<PlayerData> record) {
    *playerData = std::move(*record);
    // The restored record may hold another rank than the one the table currently stands on.
    ApplyRankRow();
    // The main name holds the bad file or nothing; it must not take the backup's place.
    mainFileClean_ = false;
    // At this point savedSinceLoad_ is false as well, since LoadLocalFiles cleared it, so this
    // write passes both flags as false and the good backup stays in place.
    SavePlayerData();
}

// Assigns into the existing record instead of making a new one, so references to its members stay
// valid and show the starting values, such as 100 coins. Neither saves nor moves the rank table;
// CreatePlayerData does both.
void PlayerDataController::InitData() { *playerData = PlayerData{}; }

void PlayerDataController::CreatePlayerData() {
    InitData();
    // A fresh profile owns item 0 in both lists. These two calls do not save by themselves, so the
    // single save below has to come after them.
    AddItemToEquipment(0);
    AddItemToHairStyles(0);
    SavePlayerData();
    ApplyRankRow();
}

// The text is made from the record as it is now, so changes made after this call wait for the next
// save. The ticket from Save is dropped here; WaitForSaves covers callers that need the result.
void PlayerDataController::SavePlayerData() { Save(paso::Json::Write(*playerData)); }

std::uint64_t PlayerDataController::Save(std::string text) {
    // Without a path there is no file to write to; 0 stands for no ticket.
    if (playerDataPath.empty()) {
        Log::Error("PlayerDataController: the profile is saved before it was loaded; nothing written");
        return 0;
    }
    // The writer keeps the current file as the backup right before replacing it, when that file loaded
    // cleanly or the writer put it there. A child's name, e-mail, age and band address: readable by the
    // game's user only.
    paso::FileWriter::Request request{playerDataPath, std::move(text), paso::FileMode::OwnerOnly,
                                      BackupPath(),
                                      "the profile could not be saved to " + playerDataPath +
                                          "; the profile in memory is kept and the next save tries again"};
    request.fileKnownGood = mainFileClean_;
    // Takes the value from before this save, so the flag must be raised only afterwards. After
    // loading a Partial file, the first save passes false and false, and the bad file does not
    // become the backup; the second passes false and true, so the file written by the first may.
    request.afterOwnWrite = savedSinceLoad_;
    savedSinceLoad_ = true;
    return paso::FileWriter::Write(std::move(request));
}

bool PlayerDataController::WaitForSaves() const {
    // An empty path means that Save has handed nothing to the writer, so there is nothing to wait
    // for and nothing that failed.
    return playerDataPath.empty() || paso::FileWriter::Wait(playerDataPath);
}

// The record in memory stays, so a later save creates the file again; a caller that wants an empty
// profile has to reset the record too.
void PlayerDataController::DeleteData() {
    if (playerDataPath.empty()) return;
    RemoveProfileFiles(playerDataPath);
    // The days of the profile that goes go with it.
    ProgressHistory::Remove();
}

void PlayerDataController::ErasePlayerData() {
    // Builds the path itself instead of using playerDataPath, so erasing also works before
    // InitElements has run.
    RemoveProfileFiles((Files::DataFolder() / kFileName).string());
    ProgressHistory::Remove();
    Log::Info("PLAYER DATA ERASED");
}

void PlayerDataController::ProgressionHandler(paso::Ref<AvatarProgressionHandler> handler) {
    avatarProgressionHandler = std::move(handler);
}

// Despite its name it stores a day, replacing the one kept before. Nothing is converted or saved
// until CalculateAvatarValues uses it.
void PlayerDataController::GetWristData(WristData data, bool isFirstTime) {
    wristData = data;
    wirstFirstTime = isFirstTime;
}

// Uses the same serialisation as SavePlayerData on the live record, so it also shows changes that
// have not been saved yet.
std::string PlayerDataController::Inspect() const { return paso::Json::Write(*playerData); }

// Brings the rank table in line with avatar.rank. Code that assigns the rank or replaces the
// record must call this, or EnergyLimit goes on using the slots of the former rank.
void PlayerDataController::ApplyRankRow() {
    if (playerRanks) playerRanks->SetRankProperties(playerData->avatar.rank);
}

// Meaningful only once playerDataPath is set; Save checks that before asking for it.
std::string PlayerDataController::BackupPath() const { return playerDataPath + kBackupSuffix; }

PlayerDataController::ProfileRead PlayerDataController::ReadProfileFile(const std::string& path,
                                                                        PlayerData& into) {
    const std::optional<std::string> text = Files::ReadAll(path);
    if (!text) {
        Log::Error("the profile file " + path + " cannot be read");
        return ProfileRead::Unreadable;
    }
    // Fields of the wrong type keep what the record held before, so callers pass a newly made
    // record; with a used one, old values would show through as if they came from the file.
    const paso::JsonReadResult result = paso::Json::Read(*text, into);
    if (!result.ok) {
        Log::Error("the profile file " + path + " is not a valid profile: " + result.error);
        return ProfileRead::Unreadable;
    }
    if (!result.warnings.empty()) {
        Log::Error("the profile file " + path +
                   " has fields of the wrong type, left at their starting values (" +
                   JoinPaths(result.warnings) + ")");
        return ProfileRead::Partial;
    }
    return ProfileRead::Clean;
}

void PlayerDataController::KeepAside(const std::string& path) {
    const std::string aside = path + kInvalidSuffix;
    // With a hard link both names share one content until the main name is replaced. The kept copy
    // therefore depends on saves putting a new file in place rather than writing into the old one.
    // A failure here is logged and loading goes on.
    if (LinkOrCopy(path, aside)) {
        Log::Error("the invalid profile file " + path + " is kept as " + aside);
    } else {
        Log::Error("cannot keep the invalid profile file " + path + " as " + aside);
    }
}

void PlayerDataController::RemoveProfileFiles(const std::string& path) {
    // A deleted profile must not come back from its backup when a later file turns out invalid.
    Files::Remove(path);
    Files::Remove(path + kBackupSuffix);
}

// Account.

void PlayerDataController::UpdateUserName(std::string value) { playerData->name = std::move(value); }
// The string getters return references into the live record, so a later update or load changes
// what the caller sees; copy the string to keep a value. The setters of this section change memory
// only.
const std::string& PlayerDataController::GetUserName() const { return playerData->name; }
void PlayerDataController::UpdateUserLastname(std::string value) { playerData->lastname = std::move(value); }
const std::string& PlayerDataController::GetUserLastname() const { return playerData->lastname; }
void PlayerDataController::UpdateUserGender(std::string value) { playerData->gender = std::move(value); }
const std::string& PlayerDataController::GetUserGender() const { return playerData->gender; }
void PlayerDataController::UpdateUserAge(int value) { playerData->age = value; }
int PlayerDataController::GetUserAge() const { return playerData->age; }
void PlayerDataController::UpdateUserEmail(std::string value) { playerData->email = std::move(value); }
const std::string& PlayerDataController::GetUserEmail() const { return playerData->email; }
void PlayerDataController::UpdateUserWristBandMac(std::string value) {
    playerData->wristBandMac = std::move(value);
}
const std::string& PlayerDataController::GetUserWristBandMac() const { return playerData->wristBandMac; }
void PlayerDataController::UpdateUserAccountStatus(int value) { playerData->accountStatus = value; }
int PlayerDataController::GetUserAccountStatus() const { return playerData->accountStatus; }
void PlayerDataController::UpdateUserTotalExp(int value) { playerData->totalExp = value; }
int PlayerDataController::GetUserTotalExp() const { return playerData->totalExp; }
void PlayerDataController::UpdateUserCurrentLevel(int value) { playerData->currentLevel = value; }
int PlayerDataController::GetUserCurrentLevel() const { return playerData->currentLevel; }
// Takes a change, not a new balance, unlike the setters above. From the starting 100 coins, -30
// leaves 70 and -130 leaves -30: whether the player can afford a price has to be checked by the
// caller.
void PlayerDataController::UpdateUserCoins(int delta) {
    playerData->coins = AddSaturating(playerData->coins, delta);
}
int PlayerDataController::GetUserCoins() const { return playerData->coins; }
void PlayerDataController::UpdateUserGems(int delta) {
    playerData->gems = AddSaturating(playerData->gems, delta);
}
int PlayerDataController::GetUserGems() const { return playerData->gems; }

// Avatar.

void PlayerDataController::UpdateAvatarNickName(std::string value) {
    playerData->avatar.nickName = std::move(value);
}
const std::string& PlayerDataController::GetAvatarNickName() const { return playerData->avatar.nickName; }

void PlayerDataController::UpdateAvatarRankIndex(int value) {
    // The order matters: ApplyRankRow reads this index, and GetRank below then answers for the new
    // row. Without a rank table the medal condition gets an empty rank. One save at the end covers
    // both fields.
    playerData->avatar.rank = value;
    ApplyRankRow();
    UpdateMedalConditionAvatarRank(playerRanks ? playerRanks->GetRank() : std::string());
    SavePlayerData();
}

int PlayerDataController::GetAvatarRankIndex() const { return playerData->avatar.rank; }
void PlayerDataController::UpdateAvatarGender(int value) { playerData->avatar.gender = value; }
int PlayerDataController::GetAvatarGender() const { return playerData->avatar.gender; }
void PlayerDataController::UpdateAvatarHair(int value) { playerData->avatar.hairStyle = value; }
int PlayerDataController::GetAvatarHair() const { return playerData->avatar.hairStyle; }
void PlayerDataController::UpdateAvatarSkinTone(int value) { playerData->avatar.skinTone = value; }
int PlayerDataController::GetAvatarSkinTone() const { return playerData->avatar.skinTone; }
void PlayerDataController::UpdateAvatarSkin(int value) { playerData->avatar.skin = value; }
int PlayerDataController::GetAvatarSkin() const { return playerData->avatar.skin; }
void PlayerDataController::UpdateAvatarItem(int value) { playerData->avatar.itemSlot = value; }
int PlayerDataController::GetAvatarItem() const { return playerData->avatar.itemSlot; }
void PlayerDataController::UpdateAvatarItemSlot(int value) { playerData->avatar.itemSlot = value; }
int PlayerDataController::GetAvatarItemSlot() const { return playerData->avatar.itemSlot; }

std::optional<float> PlayerDataController::EnergyLimit() const {
    // Without a current row (no rank table, or a rank key outside it) no upper limit is known, and
    // clamping to 0 would throw the avatar's energy away.
    if (!playerRanks || !playerRanks->currentRank) return std::nullopt;
    return static_cast<float>(playerRanks->currentRank->slots);
}

void PlayerDataController::UpdateAvatarCurrentEnergy(float value) {
    // NaN compares false with everything and would be saved as null; count it as empty.
    if (std::isnan(value)) value = 0.0f;
    const std::optional<float> limit = EnergyLimit();
    // With 5 slots, 7.5 is stored as 5, 3.2 stays 3.2 and -2 becomes 0. When no limit is known,
    // 7.5 is stored as it is.
    playerData->avatar.currentEnergy = limit && *limit < value ? *limit : std::max(value, 0.0f);
}

// Not const, because reading may correct the record. UpdateAvatarCurrentEnergy and SavePlayerData
// run only for a value out of range, so frequent reads of a good value cost no writes.
float PlayerDataController::GetAvatarCurrentEnergy() {
    const float stored = playerData->avatar.currentEnergy;
    const std::optional<float> limit = EnergyLimit();
    // Can happen after UpdateAvatarRankIndex moves to a rank with fewer slots, since it leaves the
    // energy alone: a stored 8 with 5 slots is brought down to 5 here.
    if (limit && stored > *limit) {
        UpdateAvatarCurrentEnergy(*limit);
        SavePlayerData();
        return *limit;
    }
    if (stored < 0.0f) {
        UpdateAvatarCurrentEnergy(0.0f);
        SavePlayerData();
        return 0.0f;
    }
    return stored;
}

// Medal counters.

void PlayerDataController::UpdateMedalConditionSteps(std::int64_t delta) {
    playerData->medalConditions.steps = AddSaturating(playerData->medalConditions.steps, delta);
}
std::int64_t PlayerDataController::GetMedalConditionSteps() const {
    return playerData->medalConditions.steps;
}
// Replaces the rating, while the step counter above adds to its total.
void PlayerDataController::UpdateMedalConditionSleepRaiting(double value) {
    playerData->medalConditions.sleepRating = value;
}
double PlayerDataController::GetMedalConditionSleepRaiting() const {
    return playerData->medalConditions.sleepRating;
}
// UpdateAvatarRankIndex calls this and then saves; other callers have to save themselves.
void PlayerDataController::UpdateMedalConditionAvatarRank(std::string value) {
    playerData->medalConditions.avatarRank = std::move(value);
}
const std::string& PlayerDataController::GetMedalConditionAvatarRank() const {
    return playerData->medalConditions.avatarRank;
}

void PlayerDataController::UpdateMedalConditionLevelsPlayed() {
    auto& c = playerData->medalConditions.levelsPlayed;
    // The type is spelled out because the literal 1 is an int and would clash with the 64-bit
    // counter when T is deduced.
    c = AddSaturating<std::int64_t>(c, 1);
}
std::int64_t PlayerDataController::GetMedalConditionLevelsPlayed() const {
    return playerData->medalConditions.levelsPlayed;
}
// Counts on its own: the calls for beatedRodiri, beatedZorariz and beatedVivired do not add to
// this total.
void PlayerDataController::UpdateMedalConditionBeatedEnemies() {
    auto& c = playerData->medalConditions.beatedEnemies;
    c = AddSaturating<std::int64_t>(c, 1);
}
std::int64_t PlayerDataController::GetMedalConditionBeatedEnemies() const {
    return playerData->medalConditions.beatedEnemies;
}
void PlayerDataController::UpdateMedalConditionBeatedRodiri() {
    auto& c = playerData->medalConditions.beatedRodiri;
    c = AddSaturating<std::int32_t>(c, 1);
}
int PlayerDataController::GetMedalConditionBeatedRodiri() const {
    return playerData->medalConditions.beatedRodiri;
}
void PlayerDataController::UpdateMedalConditionBeatedZorariz() {
    auto& c = playerData->medalConditions.beatedZorariz;
    c = AddSaturating<std::int32_t>(c, 1);
}
int PlayerDataController::GetMedalConditionBeatedZorariz() const {
    return playerData->medalConditions.beatedZorariz;
}
void PlayerDataController::UpdateMedalConditionBeatedVivired() {
    auto& c = playerData->medalConditions.beatedVivired;
    c = AddSaturating<std::int32_t>(c, 1);
}
int PlayerDataController::GetMedalConditionBeatedVivired() const {
    return playerData->medalConditions.beatedVivired;
}
// Separate from the list of claimed medals: AddMedal does not raise this counter, and raising it
// adds no medal.
void PlayerDataController::UpdateMedalConditionCollectedMedals() {
    auto& c = playerData->medalConditions.collectedMedals;
    c = AddSaturating<std::int32_t>(c, 1);
}
int PlayerDataController::GetMedalConditionCollectedMedals() const {
    return playerData->medalConditions.collectedMedals;
}

// Owned items.

void PlayerDataController::AddItemToHairStyles(int itemID) {
    auto& list = playerData->hairStyles;
    // An item already owned is left as it is, so the call can be repeated. It does not save,
    // unlike the inventory operations.
    if (std::none_of(list.begin(), list.end(), [&](const HairStyles& h) { return h.itemID == itemID; })) {
        list.push_back(HairStyles{itemID});
    }
}
// Entries pushed straight into this list bypass the duplicate check above. Adding may also move
// the entries, so do not hold a pointer to one across an add.
std::vector<PlayerDataController::HairStyles>& PlayerDataController::GetHairStylesList() {
    return playerData->hairStyles;
}

void PlayerDataController::AddItemToEquipment(int itemID) {
    auto& list = playerData->equipment;
    if (std::none_of(list.begin(), list.end(), [&](const Equipment& e) { return e.itemID == itemID; })) {
        list.push_back(Equipment{itemID});
    }
}
std::vector<PlayerDataController::Equipment>& PlayerDataController::GetEquipmentList() {
    return playerData->equipment;
}

void PlayerDataController::AddItemToInventory(int itemID, int quantity) {
    auto& list = playerData->inventory;
    auto it = std::find_if(list.begin(), list.end(), [&](const Inventory& i) { return i.itemID == itemID; });
    if (it != list.end()) {
        // An entry that reaches 0 stays in the list: 3 owned and a quantity of -3 leaves an entry
        // of 0 until RemoveInventoryItem erases it.
        it->quantity = AddSaturating(it->quantity, quantity);
    } else {
        list.push_back(Inventory{itemID, quantity});
    }
    SavePlayerData();
}

void PlayerDataController::UpdateInventoryItem(int itemID, int quantity) {
    // Adding to an owned entry and adding a new one are the same rule, whichever name the caller uses.
    AddItemToInventory(itemID, quantity);
}

void PlayerDataController::RemoveInventoryItem(int itemID) {
    auto& list = playerData->inventory;
    auto it = std::find_if(list.begin(), list.end(), [&](const Inventory& i) { return i.itemID == itemID; });
    if (it != list.end()) {
        // Erases the whole entry whatever its quantity, and shifts the later ones, so indexes and
        // iterators into the list must be taken again.
        list.erase(it);
    } else {
        Log::Info("item not found");
    }
    // Runs even when the item was not found, so other unsaved changes are written by this call
    // too.
    SavePlayerData();
}

std::vector<PlayerDataController::Inventory>& PlayerDataController::GetInventoryList() {
    return playerData->inventory;
}

// World map.

void PlayerDataController::UpdateMapLevels(const std::vector<std::int32_t>& levels) {
    playerData->map.levels = levels;
}
// Changes made through this reference are part of the profile at once, but reach the file only
// with the next save.
std::vector<std::int32_t>& PlayerDataController::GetMapLevels() { return playerData->map.levels; }
void PlayerDataController::UpdateMapGeneratedSections(std::vector<std::int32_t> sections) {
    playerData->map.currentLevelSections = std::move(sections);
}
std::vector<std::int32_t>& PlayerDataController::GetMapCurrentGeneratedSections() {
    return playerData->map.currentLevelSections;
}
// The map setters store the number as given, with no range check and no save.
void PlayerDataController::UpdateMapCurrentIndex(int value) { playerData->map.currentMapIndex = value; }
int PlayerDataController::GetMapCurrentIndex() const { return playerData->map.currentMapIndex; }
// This is the level inside the map record; UpdateUserCurrentLevel sets a different field of the
// profile, and neither follows the other.
void PlayerDataController::UpdateMapCurrentLevel(int value) { playerData->map.currentLevel = value; }
int PlayerDataController::GetMapCurrentLevel() const { return playerData->map.currentLevel; }
void PlayerDataController::UpdateMapPlayerCurrentPos(int value) { playerData->map.playerCurrentPos = value; }
int PlayerDataController::GetMapPlayerCurrentPos() const { return playerData->map.playerCurrentPos; }
void PlayerDataController::UpdateMapCurrentVillain(int value) { playerData->map.currentVillain = value; }
int PlayerDataController::GetMapCurrentVillain() const { return playerData->map.currentVillain; }
void PlayerDataController::UpdateMapNextVillain(int value) { playerData->map.nextVillain = value; }
int PlayerDataController::GetMapNextVillain() const { return playerData->map.nextVillain; }
void PlayerDataController::UpdateMapDifficulty(int value) { playerData->map.difficulty = value; }
int PlayerDataController::GetMapDifficulty() const { return playerData->map.difficulty; }

// Claimed coupons and medals.

void PlayerDataController::AddReward(std::string id) {
    auto& list = playerData->rewards;
    // The id is compared before it is moved into the list; a repeated id changes nothing. Saving
    // is left to the caller.
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(std::move(id));
}
std::vector<std::string>& PlayerDataController::GetRewards() { return playerData->rewards; }

void PlayerDataController::AddMedal(int id) {
    auto& list = playerData->medals;
    if (std::find(list.begin(), list.end(), id) == list.end()) list.push_back(id);
}
std::vector<std::int32_t>& PlayerDataController::GetMedals() { return playerData->medals; }
// Lets code that holds a const controller read the medals without being able to change the list.
const std::vector<std::int32_t>& PlayerDataController::GetMedals() const { return playerData->medals; }

// Settings.

void PlayerDataController::UpdateConfigurationMusicVolume(float value) {
    // Stored without clamping, so the caller has to keep the volume within the range the sound
    // code expects.
    playerData->config.musicVolume = value;
}
float PlayerDataController::GetConfigurationMusicVolume() const { return playerData->config.musicVolume; }
void PlayerDataController::UpdateConfigurationSoundVolume(float value) {
    playerData->config.soundVolume = value;
}
float PlayerDataController::GetConfigurationSoundVolume() const { return playerData->config.soundVolume; }
void PlayerDataController::UpdateConfigurationNotifications(bool value) {
    playerData->config.notifications = value;
}
bool PlayerDataController::GetConfigurationNotifications() const { return playerData->config.notifications; }

}  // namespace paso::game
