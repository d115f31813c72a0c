/*
 * Runs the profile component against real files and checks what it loads, restores, saves and
 * deletes. A test typically puts text under the main name or its .bak and .invalid siblings, calls
 * Start to load it, then compares the getters, the files on disk and the log lines written since a
 * mark. Files outlive a Start, so one test can follow a profile over several starts, and loops
 * over cases must clear or overwrite what the previous case left. Steps that are expected to log
 * run with stderr captured, which keeps the test output readable.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "ProfileScene.h"
#include "platform/Json.h"
#include "platform/Log.h"

using namespace paso::game;

namespace profile_test {
namespace {

namespace fs = std::filesystem;
using paso::Log;

using PlayerDataFile = ProfileScene;

// kFreshProfile with one "key":value pair (and its comma) taken out.
std::string Without(const std::string& pair) {
    std::string text = kFreshProfile;
    const std::size_t at = text.find(pair);
    // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded here
    // and the next line returns the text unchanged.
    EXPECT_NE(at, std::string::npos) << pair;
    if (at == std::string::npos) return text;
    // Removing the comma before the pair keeps the remaining keys well formed:
    // "a":1,"coins":100,"b":2 becomes "a":1,"b":2.
    const bool leadingComma = at > 0 && text[at - 1] == ',';
    text.erase(leadingComma ? at - 1 : at, pair.size() + (leadingComma ? 1 : 0));
    return text;
}

TEST_F(PlayerDataFile, FirstStartWritesTheCreationRecord) {
    PlayerDataController& profile = Start();
    EXPECT_EQ(Read(), kFreshProfile);
    EXPECT_EQ(profile.Inspect(), kFreshProfile) << "the automation port reads the profile as saved";
    EXPECT_EQ(profile.playerDataPath, File().string());
    // The starting rank index is 1, which the rank rows show as E; index 3 shows as C in the
    // backup test below.
    EXPECT_EQ(Ranks().GetRank(), "E");
    EXPECT_EQ(Ranks().GetNextRank(), "D");
    EXPECT_EQ(Ranks().GetEnergySlots(), 4);
    EXPECT_FALSE(fs::exists(File(".bak"))) << "there was no earlier file to keep";

    // The next start reads the same profile back and leaves the file as it was.
    Start();
    // The reference taken above came from the first start, so the component is looked up again.
    EXPECT_EQ(engine->FindObjectOfType<PlayerDataController>()->Inspect(), kFreshProfile);
    EXPECT_EQ(Read(), kFreshProfile);
}

// Reading changes only the keys present; bad values keep the starting value of their field and
// never cost the rest of the profile.
TEST_F(PlayerDataFile, ReadingCases) {
    // The text of a case is the whole file, and its check sees the component after one load of it.
    const struct {
        const char* name;
        std::string text;
        std::function<void(PlayerDataController&)> check;
    } cases[] = {
        {"no config", Without(R"("config":{"notifications":true,"musicVolume":1.0,"soundVolume":1.0})"),
         [](PlayerDataController& p) {
             EXPECT_TRUE(p.GetConfigurationNotifications());
             EXPECT_EQ(p.GetConfigurationMusicVolume(), 1.0f);
             EXPECT_EQ(p.GetConfigurationSoundVolume(), 1.0f);
         }},
        {"no coins", Without(R"("coins":100)"),
         [](PlayerDataController& p) { EXPECT_EQ(p.GetUserCoins(), 100); }},
        {"unknown keys", R"({"shoeSize":41,"avatar":{"wings":[1,2],"rank":2},"coins":7,"pet":{"name":"x"}})",
         [](PlayerDataController& p) {
             // Unknown keys are skipped together with the lists and objects they hold, while a
             // known key beside them in the same object, such as avatar.rank, is still read.
             EXPECT_EQ(p.GetUserCoins(), 7);
             EXPECT_EQ(p.GetAvatarRankIndex(), 2);
             EXPECT_EQ(p.GetAvatarNickName(), "Avatar");
         }},
        {"wrong types", R"({"name":"Ana","coins":"lots","avatar":{"rank":"E","skin":3},"medals":[1,"2"]})",
         [](PlayerDataController& p) {
             EXPECT_EQ(p.GetUserName(), "Ana");
             EXPECT_EQ(p.GetUserCoins(), 100);
             EXPECT_EQ(p.GetAvatarRankIndex(), 1);
             // The bad rank falls back to 1 by itself; skin, in the same object, is still taken
             // from the file.
             EXPECT_EQ(p.GetAvatarSkin(), 3);
             // One bad element costs the whole list: the valid 1 in [1,"2"] is not kept either.
             EXPECT_TRUE(p.GetMedals().empty());
         }},
        {"steps above 2^32", R"({"medalConditions":{"steps":6000000000,"levelsPlayed":5000000000}})",
         [](PlayerDataController& p) {
             // Held in 32 bits, 6000000000 would wrap to 1705032704, so this fails if the count is
             // narrowed anywhere on the way.
             EXPECT_EQ(p.GetMedalConditionSteps(), 6000000000);
             EXPECT_EQ(p.GetMedalConditionLevelsPlayed(), 5000000000);
         }},
        {"lists without hair or skins", R"({"inventory":[{"itemID":5,"quantity":2}],"rewards":["a"]})",
         [](PlayerDataController& p) {
             // A stored profile is taken as it is: nothing is granted that the file does not hold.
             EXPECT_TRUE(p.GetHairStylesList().empty());
             // Fatal, because the next line indexes the first element.
             ASSERT_EQ(p.GetInventoryList().size(), 1u);
             EXPECT_EQ(p.GetInventoryList()[0].quantity, 2);
             EXPECT_EQ(p.GetRewards(), std::vector<std::string>{"a"});
         }},
        {"rank outside the table", R"({"avatar":{"rank":9,"currentEnergy":12.0}})",
         [](PlayerDataController& p) {
             // The index is kept as stored, neither clamped to the last row nor reset to 1.
             EXPECT_EQ(p.GetAvatarRankIndex(), 9);
             // No row means no known limit: the energy is kept, not thrown away.
             EXPECT_EQ(p.GetAvatarCurrentEnergy(), 12.0f);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The wrong-types case leaves a kept copy behind, which must not carry over into the cases
        // after it.
        fs::remove(File(".invalid"));
        Write(c.text);
        testing::internal::CaptureStderr();
        c.check(Start());
        testing::internal::GetCapturedStderr();
        // This holds for the wrong-types case too: the bad fields stay in the main file until
        // something saves.
        EXPECT_EQ(Read(), c.text) << "loading alone rewrites nothing";
    }
}

// A field of the wrong type is reported and the original file is kept for support, since the
// next save writes the starting value over it.
TEST_F(PlayerDataFile, WrongTypesAreLoggedAndTheOriginalKept) {
    const std::string text = R"({"coins":"lots","avatar":{"rank":"E"}})";
    Write(text);
    const std::size_t mark = Log::Mark();
    testing::internal::CaptureStderr();
    // The save replaces the main file, so the text compared below can come only from the copy set
    // aside during loading.
    Start().SavePlayerData();
    testing::internal::GetCapturedStderr();
    // Both fields share one log entry, and a nested field is named by its path.
    EXPECT_TRUE(Log::ContainsSince(mark, "coins, avatar.rank"));
    EXPECT_EQ(Read(".invalid"), text);
}

TEST_F(PlayerDataFile, InvalidFileIsKeptAsideAndReplacedByTheBackup) {
    const struct {
        const char* name;
        // A std::string rather than a C string, since the binary case begins with a zero byte and
        // needs its explicit length of 3.
        std::string text;
    } invalid[] = {
        {"cut short", kFreshProfile.substr(0, 120)},
        {"empty", ""},
        {"not an object", "[1,2]"},
        {"binary", std::string("\0\xff\x01", 3)},
    };
    const std::string backup = R"({"name":"Ana","coins":250,"avatar":{"rank":3}})";
    for (const auto& c : invalid) {
        SCOPED_TRACE(c.name);
        // The previous case left a restored profile under the main name, so both files are written
        // anew.
        Write(c.text);
        Write(backup, ".bak");
        const std::size_t mark = Log::Mark();
        testing::internal::CaptureStderr();
        PlayerDataController& profile = Start();
        testing::internal::GetCapturedStderr();

        EXPECT_EQ(profile.GetUserName(), "Ana");
        EXPECT_EQ(profile.GetUserCoins(), 250);
        EXPECT_EQ(Ranks().GetRank(), "C") << "the rank rows follow the restored profile";
        EXPECT_EQ(Read(".invalid"), c.text) << "the invalid file is kept byte for byte";
        // The file gets the full record, not a copy of the three-key backup: fields missing there
        // are written with their starting values.
        EXPECT_EQ(Read(), profile.Inspect()) << "the restored profile is written back";
        EXPECT_EQ(Read(".bak"), backup) << "the backup stays until the next save replaces it";
        EXPECT_TRUE(Log::ContainsSince(mark, "PlayerData.json.invalid"));
    }
}

// Whichever copy holds more of the profile wins, the main name never goes, and a file that did not load
// cleanly never becomes the backup (a fresh or half-default profile over a good backup lost everything).
TEST_F(PlayerDataFile, RecoveryPrefersTheCopyThatReadsBetter) {
    const std::string good = R"({"name":"Ana","coins":250,"avatar":{"rank":3}})";
    const std::string wrongTyped = R"({"name":"Bea","coins":"lots","avatar":{"rank":2}})";
    const std::string wrongTypedBackup = R"({"name":"Cris","coins":"many"})";
    const struct {
        const char* name;
        std::optional<std::string> main;
        std::optional<std::string> backup;
        // The names differ per copy, so the loaded name tells which one won: Ana is the good
        // backup, Bea the main file, Cris the wrong-typed backup. With both wrong-typed, the main
        // file wins.
        const char* loadedName;
        // 100 is the starting value, expected wherever the winning copy has text in place of a
        // number.
        int loadedCoins;
        const char* logLine;
        // True when the profile came from the backup; it decides which file the first save below
        // may keep.
        bool restored;
    } cases[] = {
        {"main missing, good backup", std::nullopt, good, "Ana", 250, "is missing", true},
        {"main missing, wrong-typed backup", std::nullopt, wrongTypedBackup, "Cris", 100, "is missing", true},
        {"wrong-typed main, good backup", wrongTyped, good, "Ana", 250, "restored from", true},
        {"wrong-typed main, no backup", wrongTyped, std::nullopt, "Bea", 100, "wrong type", false},
        {"wrong-typed main and backup", wrongTyped, wrongTypedBackup, "Bea", 100, "wrong type", false},
        {"unreadable main, wrong-typed backup", "{\"coins\":", wrongTypedBackup, "Cris", 100, "restored from",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* suffix : {"", ".bak", ".invalid"}) fs::remove(File(suffix));
        if (c.main) Write(*c.main);
        if (c.backup) Write(*c.backup, ".bak");
        const std::size_t mark = Log::Mark();
        testing::internal::CaptureStderr();
        PlayerDataController& profile = Start();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(profile.GetUserName(), c.loadedName);
        EXPECT_EQ(profile.GetUserCoins(), c.loadedCoins);
        EXPECT_TRUE(Log::ContainsSince(mark, c.logLine));
        EXPECT_TRUE(paso::Files::Exists(File())) << "the main name always holds a profile";
        // A missing main file leaves nothing to set aside.
        if (c.main) {
            EXPECT_EQ(Read(".invalid"), c.main) << "the bad main file is kept for support";
        }
        if (c.restored) {
            EXPECT_EQ(Read(), profile.Inspect()) << "the restored profile is written back";
            EXPECT_EQ(Read(".bak"), c.backup) << "restoring leaves the backup as it was";
        }

        // The first save may keep the restored file, never the bad one, as the backup.
        const std::optional<std::string> kept = c.restored ? Read() : c.backup;
        // The change makes the new save differ from the file before it, so the backup check can
        // tell the two apart.
        profile.UpdateUserCoins(1);
        profile.SavePlayerData();
        // After a restore this is the restored main file. Otherwise the wrong-typed main is passed
        // over, and .bak still holds what the case put there, or does not exist.
        EXPECT_EQ(Read(".bak"), kept);
        const std::string first = profile.Inspect();
        profile.SavePlayerData();
        EXPECT_EQ(Read(".bak"), first) << "a file this component wrote becomes the backup";
    }
}

TEST_F(PlayerDataFile, InvalidFileWithoutAUsableBackupStartsAFreshProfile) {
    const struct {
        const char* name;
        bool writeBackup;
    } cases[] = {{"no backup", false}, {"invalid backup", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(File(".bak"));
        Write("{\"coins\":");
        // Cut one character shorter than the main file, so the .invalid check below shows which of
        // the two was kept.
        if (c.writeBackup) Write("{\"coins\"", ".bak");
        const std::size_t mark = Log::Mark();
        testing::internal::CaptureStderr();
        PlayerDataController& profile = Start();
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(profile.Inspect(), kFreshProfile);
        EXPECT_EQ(Read(), kFreshProfile);
        EXPECT_EQ(Read(".invalid"), "{\"coins\":");
        EXPECT_TRUE(Log::ContainsSince(mark, "starting a fresh profile"));
    }
}

// The backup is the file as it was on disk before the write: saves that the writer merged into one
// write keep the same backup.
TEST_F(PlayerDataFile, EachSaveKeepsThePreviousFileAsBackup) {
    PlayerDataController& profile = Start();
    // Without this wait the creation write could merge with the save below, and there would be no
    // earlier file on disk to become the backup.
    ASSERT_TRUE(profile.WaitForSaves());
    profile.UpdateUserCoins(5);
    profile.SavePlayerData();
    EXPECT_EQ(Read(".bak"), kFreshProfile);
    const std::string second = profile.Inspect();
    EXPECT_EQ(Read(), second);

    profile.UpdateUserCoins(5);
    profile.SavePlayerData();
    // The backup moves on by one save: it now holds 105 coins while the main file holds 110.
    EXPECT_EQ(Read(".bak"), second);
    EXPECT_EQ(Read(), profile.Inspect());
    EXPECT_FALSE(fs::exists(File(".bak.tmp")));
}

// The profile in memory outlives a failed write: the next save that can write, writes all of it.
TEST_F(PlayerDataFile, FailedWriteIsLoggedAndTheRecordKept) {
    PlayerDataController& profile = Start();
    const std::string folder = (dir.Path() / "gone").string();
    // The folder does not exist yet, which makes the write fail.
    profile.playerDataPath = folder + "/PlayerData.json";
    profile.UpdateUserCoins(50);

    const std::size_t mark = Log::Mark();
    testing::internal::CaptureStderr();
    profile.SavePlayerData();
    EXPECT_FALSE(profile.WaitForSaves()) << "the failure is reported to whoever waits for the save";
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Log::ContainsSince(mark, "the profile could not be saved"));
    EXPECT_EQ(profile.GetUserCoins(), 150);

    fs::create_directory(folder);
    // Nothing has changed since the failed save, yet this one must still write the 150 coins.
    profile.SavePlayerData();
    // Read from the component's own path, which no longer points at the fixture's file.
    EXPECT_EQ(paso::Files::ReadAll(profile.playerDataPath), profile.Inspect());
}

// A deleted profile must not return from its backup later.
TEST_F(PlayerDataFile, DeleteAndEraseRemoveTheFileAndItsBackup) {
    const struct {
        const char* name;
        std::function<void(PlayerDataController&)> remove;
        // Null where no log line is checked.
        const char* logLine;
    } cases[] = {
        {"DeleteData", [](PlayerDataController& p) { p.DeleteData(); }, nullptr},
        {"ErasePlayerData", [](PlayerDataController& p) { p.ErasePlayerData(); }, "PLAYER DATA ERASED"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerDataController& profile = Start();
        ASSERT_TRUE(profile.WaitForSaves());
        profile.UpdateUserCoins(1);
        profile.SavePlayerData();
        // Makes sure a backup exists; otherwise the check that it is gone would pass without
        // proving anything.
        ASSERT_TRUE(paso::Files::Exists(File(".bak")));
        const std::string before = profile.Inspect();
        const std::size_t mark = Log::Mark();
        testing::internal::CaptureStderr();
        c.remove(profile);
        testing::internal::GetCapturedStderr();
        EXPECT_FALSE(fs::exists(File()));
        EXPECT_FALSE(fs::exists(File(".bak")));
        EXPECT_EQ(profile.Inspect(), before) << "the record in memory is unchanged";
        if (c.logLine) {
            EXPECT_TRUE(Log::ContainsSince(mark, c.logLine));
        }

        // What the sign-up does next: a fresh profile, with nothing of the old one kept.
        profile.CreatePlayerData();
        // The record in memory still held 101 coins, so a match shows that creation starts over
        // instead of writing that record out.
        EXPECT_EQ(Read(), kFreshProfile);
        EXPECT_FALSE(fs::exists(File(".bak")));
    }
}

}  // namespace
}  // namespace profile_test
