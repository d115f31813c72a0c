#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"
#include "profile/PlayerRanks.h"
#include "profile/WristData.h"

namespace paso::game {

class AvatarProgressionHandler;

// Owns the player's profile: keeps it in memory, mirrors it in "PlayerData.json" in the private data
// folder and is the only writer of that file. Other components change the profile through the
// accessors below; only the operations documented as saving write the file.
//
// The file is replaced atomically and the previous file is kept beside it as "PlayerData.json.bak",
// but only a file that loaded cleanly or that this component wrote ever becomes the backup. A main file
// that is missing, unreadable or has fields of the wrong type is restored from a backup that reads
// better; the bad file is kept aside as "PlayerData.json.invalid" (a second name, so the main name
// never disappears), and without a usable backup the readable fields, else a fresh profile, are used.
// Saves are written on the file writer's thread: a save costs the frame only the serialising; pause,
// quit and the upload wait until the save is on disk. A failed write is logged (and reported by
// WaitForSaves); the record in memory stays the truth and the next save tries again.
class PlayerDataController : public paso::Component {
public:
    // The records, each in a header of its own; include "profile/PlayerData.h" to use them.
    struct Avatar;
    struct MedalConditions;
    struct HairStyles;
    struct Equipment;
    struct Inventory;
    struct MapSettings;
    struct Configurations;
    struct PlayerData;

    static constexpr const char* kFileName = "PlayerData.json";
    static constexpr const char* kBackupSuffix = ".bak";
    static constexpr const char* kInvalidSuffix = ".invalid";

    PlayerDataController();
    ~PlayerDataController() override;

    // Lifecycle and file operations.
    void InitElements();
    void LoadLocalFiles();
    void InitData();
    void CreatePlayerData();
    // Serialises the profile now and returns; the file writer puts it on disk in the background.
    void SavePlayerData();
    // Blocks until every save asked for so far is on disk. False when the last write failed (logged).
    bool WaitForSaves() const;
    // Both delete the profile file and its backup; the record in memory is unchanged.
    void DeleteData();
    void ErasePlayerData();
    void ProgressionHandler(paso::Ref<AvatarProgressionHandler> handler);
    void GetWristData(WristData data, bool isFirstTime);
    // Turns the day kept by GetWristData into experience, energy and, when the experience fills the
    // rank, the next rank; saves, starts the upload and hands the animation to the progress display.
    // Each day counts once. Defined with the progress screen (PlayerDataControllerProgress.cpp).
    void CalculateAvatarValues();
    // Converts one day now (saving and starting the upload) and keeps the picture for the next
    // progress display; false (logged, nothing changed) when no rank row is known. The activity
    // journal calls it once per day it applies, whether or not a progress screen follows.
    bool ConvertDay(const WristData& day, bool isFirstTime);

    // Account.
    void UpdateUserName(std::string value);
    const std::string& GetUserName() const;
    void UpdateUserLastname(std::string value);
    const std::string& GetUserLastname() const;
    void UpdateUserGender(std::string value);
    const std::string& GetUserGender() const;
    void UpdateUserAge(int value);
    int GetUserAge() const;
    void UpdateUserEmail(std::string value);
    const std::string& GetUserEmail() const;
    void UpdateUserWristBandMac(std::string value);
    const std::string& GetUserWristBandMac() const;
    void UpdateUserAccountStatus(int value);
    int GetUserAccountStatus() const;
    void UpdateUserTotalExp(int value);
    int GetUserTotalExp() const;
    void UpdateUserCurrentLevel(int value);
    int GetUserCurrentLevel() const;
    // Balances add the delta (a negative price spends) and set no lower bound.
    void UpdateUserCoins(int delta);
    int GetUserCoins() const;
    void UpdateUserGems(int delta);
    int GetUserGems() const;

    // Avatar.
    void UpdateAvatarNickName(std::string value);
    const std::string& GetAvatarNickName() const;
    // Also moves the rank table to the new row and records its letter for medals; saves.
    void UpdateAvatarRankIndex(int value);
    int GetAvatarRankIndex() const;
    void UpdateAvatarGender(int value);
    int GetAvatarGender() const;
    void UpdateAvatarHair(int value);
    int GetAvatarHair() const;
    void UpdateAvatarSkinTone(int value);
    int GetAvatarSkinTone() const;
    void UpdateAvatarSkin(int value);
    int GetAvatarSkin() const;
    // UpdateAvatarItem and UpdateAvatarItemSlot are two names for the same field.
    void UpdateAvatarItem(int value);
    int GetAvatarItem() const;
    void UpdateAvatarItemSlot(int value);
    int GetAvatarItemSlot() const;
    // Stored between 0 and the current rank's slot count.
    void UpdateAvatarCurrentEnergy(float value);
    // Brings a stored value outside that range back into it, and then saves.
    float GetAvatarCurrentEnergy();

    // Medal counters.
    void UpdateMedalConditionSteps(std::int64_t delta);
    std::int64_t GetMedalConditionSteps() const;
    // "Raiting", and "Beated" below: spelled so on purpose (docs/architecture.md, glossary).
    void UpdateMedalConditionSleepRaiting(double value);
    double GetMedalConditionSleepRaiting() const;
    void UpdateMedalConditionAvatarRank(std::string value);
    const std::string& GetMedalConditionAvatarRank() const;
    // Each adds one.
    void UpdateMedalConditionLevelsPlayed();
    std::int64_t GetMedalConditionLevelsPlayed() const;
    void UpdateMedalConditionBeatedEnemies();
    std::int64_t GetMedalConditionBeatedEnemies() const;
    void UpdateMedalConditionBeatedRodiri();
    int GetMedalConditionBeatedRodiri() const;
    void UpdateMedalConditionBeatedZorariz();
    int GetMedalConditionBeatedZorariz() const;
    void UpdateMedalConditionBeatedVivired();
    int GetMedalConditionBeatedVivired() const;
    void UpdateMedalConditionCollectedMedals();
    int GetMedalConditionCollectedMedals() const;

    // Owned items. The lists returned are the profile's own: changing them changes the profile.
    void AddItemToHairStyles(int itemID);
    std::vector<HairStyles>& GetHairStylesList();
    void AddItemToEquipment(int itemID);
    std::vector<Equipment>& GetEquipmentList();
    // The three inventory operations save.
    void AddItemToInventory(int itemID, int quantity);
    // Adds `quantity` (negative consumes) to the owned entry, or adds the item when not owned.
    void UpdateInventoryItem(int itemID, int quantity);
    void RemoveInventoryItem(int itemID);
    std::vector<Inventory>& GetInventoryList();

    // World map. The level list is copied in; the section order is moved in, and later changes go
    // through the reference the getter returns.
    void UpdateMapLevels(const std::vector<std::int32_t>& levels);
    std::vector<std::int32_t>& GetMapLevels();
    void UpdateMapGeneratedSections(std::vector<std::int32_t> sections);
    std::vector<std::int32_t>& GetMapCurrentGeneratedSections();
    void UpdateMapCurrentIndex(int value);
    int GetMapCurrentIndex() const;
    void UpdateMapCurrentLevel(int value);
    int GetMapCurrentLevel() const;
    void UpdateMapPlayerCurrentPos(int value);
    int GetMapPlayerCurrentPos() const;
    void UpdateMapCurrentVillain(int value);
    int GetMapCurrentVillain() const;
    void UpdateMapNextVillain(int value);
    int GetMapNextVillain() const;
    void UpdateMapDifficulty(int value);
    int GetMapDifficulty() const;

    // Claimed coupons and medals, each id at most once.
    void AddReward(std::string id);
    std::vector<std::string>& GetRewards();
    void AddMedal(int id);
    std::vector<std::int32_t>& GetMedals();
    const std::vector<std::int32_t>& GetMedals() const;

    // Settings.
    void UpdateConfigurationMusicVolume(float value);
    float GetConfigurationMusicVolume() const;
    void UpdateConfigurationSoundVolume(float value);
    float GetConfigurationSoundVolume() const;
    void UpdateConfigurationNotifications(bool value);
    bool GetConfigurationNotifications() const;

    // Sync with the backend's copy of the profile (PlayerDataControllerSync.cpp).
    // Starts ReadPlayerData as a routine of this component.
    void LoadPlayerData();
    // After a login: waits 10 s, then fetches the backend copy and merges it with CompareData.
    paso::Routine ReadPlayerData();
    // The backend copy replaces the profile when the local e-mail is empty or differs (exactly);
    // then the rank row is applied, the energy capped to its slots and the profile saved.
    void CompareData(const std::string& data);
    // Saves, then uploads the profile. Uploads go one at a time and the newest profile wins: one asked
    // for while another is under way is sent (as the profile is then) after it. An unreachable or busy
    // backend is asked again after 5 s, doubling to 5 minutes; other failures are only logged.
    // Between a login and the first account read after it that brought the backend's copy, the upload
    // is held back (the profile on the device may still be the empty one of a fresh install) and runs
    // once the read has brought it; after a failed read, a held upload asks for the account again first.
    paso::Routine SendPlayerDataToServer();

    // Where the account read after the last login stands.
    enum class AccountRead {
        NotNeeded,  // no login in this run: the profile on the device is the player's
        Waiting,    // a read is waiting or on its way
        Failed,     // the last read brought no profile
        Done,
    };
    AccountRead accountRead() const { return accountRead_; }

    // The profile as it would be saved.
    std::string Inspect() const override;

    std::string playerDataPath;
    // Never null: a creation record exists from construction on, so early callers get a usable profile.
    std::unique_ptr<PlayerData> playerData;
    paso::Ref<PlayerRanks> playerRanks;
    paso::Ref<AvatarProgressionHandler> avatarProgressionHandler;
    bool isInit = false;
    bool isPaused = false;
    // The last uploaded day and whether it was the day's first upload, for the progress conversion.
    WristData wristData;
    bool wirstFirstTime = false;

protected:
    void Awake() override;
    void OnApplicationPause(bool pause) override;
    void OnApplicationQuit() override;

private:
    // What the last conversion moved, for the progress display: from the rank, experience and energy
    // before to the values after.
    struct ShownProgress {
        int rank = 0;
        std::int32_t exp = 0;
        std::int32_t newExp = 0;
        std::int32_t remainingExp = 0;
        float energy = 0.0f;
        float newEnergy = 0.0f;
    };
    std::optional<ShownProgress> shownProgress_;
    // Profile uploads asked for, and whether one is under way.
    std::uint64_t uploadsAsked_ = 0;
    bool uploading_ = false;

    // Where the upload of the profile to the backend starts when the application goes to the
    // background; the profile has already been saved by then.
    void UploadPlayerDataOnPause();
    // Fetches the backend's copy and merges it; a held upload follows a read that brought it.
    paso::Routine FetchPlayerData();
    // CompareData; false when the reply held no profile of the account and nothing was merged.
    bool MergeBackendCopy(const std::string& data);

    void ApplyRankRow();
    // The current rank's slot count; none when no rank row is known.
    std::optional<float> EnergyLimit() const;
    std::string BackupPath() const;
    // How much of a profile a file held.
    enum class ProfileRead {
        Unreadable,  // missing, unreadable, or not a profile object
        Partial,     // a profile with fields of the wrong type, left at their starting values
        Clean,
    };
    // Reads a profile file into `into`; anything but Clean is logged.
    ProfileRead ReadProfileFile(const std::string& path, PlayerData& into);
    // The profile of a backup in place of a main file that was missing or worse; written back at once.
    void RestoreFromBackup(std::unique_ptr<PlayerData> record);
    // Gives the bad main file the second name ".invalid" for support; the main name keeps it.
    void KeepAside(const std::string& path);
    // Hands the serialised profile to the file writer; the ticket tells when it is on disk.
    std::uint64_t Save(std::string text);
    void RemoveProfileFiles(const std::string& path);

    // The file at the main name is one this component loaded cleanly: it may become the backup at the
    // next save.
    bool mainFileClean_ = false;
    // A save was handed to the file writer since the file was loaded: once that write succeeded, the
    // file at the main name is the game's own and may become the backup too.
    bool savedSinceLoad_ = false;
    AccountRead accountRead_ = AccountRead::NotNeeded;
    // An upload was asked for while the account read was outstanding.
    bool uploadAfterRead_ = false;
};

}  // namespace paso::game
