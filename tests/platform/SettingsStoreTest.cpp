#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace paso {
namespace {

namespace fs = std::filesystem;

// Each test gets an empty data folder and a store that has forgotten the previous test.
class SettingsStoreTest : public testing::Test {
protected:
    void SetUp() override {
        Files::SetDataFolder(dir_.Path());
        SettingsStore::Reset();
    }
    void TearDown() override {
        SettingsStore::Reset();
        Files::SetDataFolder(fs::path());
    }
    fs::path SettingsFile() const { return dir_.Path() / "settings.json"; }

    test::TempFolder dir_;
};

TEST_F(SettingsStoreTest, ValuesSurviveSaveAndReload) {
    SettingsStore::SetFloat("SoundVol", 0.3f);
    SettingsStore::SetFloat("Whole", 4.0f);  // must come back as a float, not an int
    SettingsStore::SetInt("UnlockedQuestions", 1);
    SettingsStore::SetInt("Negative", -2147483647 - 1);
    SettingsStore::SetString("_timer", "Standby");
    SettingsStore::SetString("_date", "");
    SettingsStore::SetString("quote \"ñ\"", "line\nbreak");
    ASSERT_TRUE(SettingsStore::Save());

    SettingsStore::Reset();
    EXPECT_EQ(SettingsStore::GetFloat("SoundVol"), 0.3f);
    EXPECT_EQ(SettingsStore::GetFloat("Whole", -1.f), 4.0f);
    EXPECT_EQ(SettingsStore::GetInt("UnlockedQuestions"), 1);
    EXPECT_EQ(SettingsStore::GetInt("Negative"), -2147483647 - 1);
    EXPECT_EQ(SettingsStore::GetString("_timer"), "Standby");
    EXPECT_TRUE(SettingsStore::HasKey("_date"));
    EXPECT_EQ(SettingsStore::GetString("_date", "x"), "");
    EXPECT_EQ(SettingsStore::GetString("quote \"ñ\""), "line\nbreak");
}

TEST_F(SettingsStoreTest, MissingKeyOrOtherTypeGivesTheDefault) {
    SettingsStore::SetInt("n", 3);
    SettingsStore::SetFloat("f", 0.5f);
    SettingsStore::SetString("s", "text");
    EXPECT_EQ(SettingsStore::GetInt("absent"), 0);
    EXPECT_EQ(SettingsStore::GetInt("absent", 9), 9);
    EXPECT_EQ(SettingsStore::GetFloat("n", 7.f), 7.f);
    EXPECT_EQ(SettingsStore::GetInt("f", 7), 7);
    EXPECT_EQ(SettingsStore::GetInt("s", 7), 7);
    EXPECT_EQ(SettingsStore::GetString("n", "d"), "d");
    SettingsStore::SetString("n", "now text");  // a key changes type when set again
    EXPECT_EQ(SettingsStore::GetString("n"), "now text");
    EXPECT_EQ(SettingsStore::GetInt("n", -1), -1);
}

TEST_F(SettingsStoreTest, DeleteKeyAndDeleteAllAreSavedToo) {
    SettingsStore::SetInt("a", 1);
    SettingsStore::SetInt("b", 2);
    ASSERT_TRUE(SettingsStore::Save());
    SettingsStore::DeleteKey("a");
    SettingsStore::DeleteKey("never there");
    EXPECT_FALSE(SettingsStore::HasKey("a"));
    ASSERT_TRUE(SettingsStore::Save());
    SettingsStore::Reset();
    EXPECT_FALSE(SettingsStore::HasKey("a"));
    EXPECT_EQ(SettingsStore::GetInt("b"), 2);

    SettingsStore::DeleteAll();
    ASSERT_TRUE(SettingsStore::Save());
    SettingsStore::Reset();
    EXPECT_FALSE(SettingsStore::HasKey("b"));
    EXPECT_EQ(Files::ReadAll(SettingsFile()), "{}");
}

TEST_F(SettingsStoreTest, UnsavedChangesAreForgottenByReset) {
    SettingsStore::SetInt("a", 1);
    SettingsStore::Reset();
    EXPECT_FALSE(SettingsStore::HasKey("a"));
    EXPECT_FALSE(Files::Exists(SettingsFile()));
}

// A damaged file must not stop the game: the store starts empty, says so in the log, and the
// good values of a partly odd file are kept.
TEST_F(SettingsStoreTest, DamagedFileStartsEmptyOrKeepsTheGoodValues) {
    ASSERT_TRUE(Files::WriteAtomic(SettingsFile(), R"({"SoundVol":0.5,"_timer":)"));
    const std::size_t mark = Log::Mark();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(SettingsStore::HasKey("SoundVol"));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Log::ContainsSince(mark, "settings.json"));

    SettingsStore::Reset();
    ASSERT_TRUE(Files::WriteAtomic(SettingsFile(),
                                   R"({"SoundVol":0.5,"big":4294967296,"list":[1],"flag":true,"n":2})"));
    testing::internal::CaptureStderr();
    EXPECT_EQ(SettingsStore::GetFloat("SoundVol"), 0.5f);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(SettingsStore::GetInt("n"), 2);
    EXPECT_FALSE(SettingsStore::HasKey("big"));
    EXPECT_FALSE(SettingsStore::HasKey("list"));
    EXPECT_FALSE(SettingsStore::HasKey("flag"));
}

// The store loads from the data folder current at its first use, not the one at start-up.
TEST_F(SettingsStoreTest, LoadsFromTheDataFolderAtFirstUse) {
    test::TempFolder other;
    ASSERT_TRUE(Files::WriteAtomic(other.Path() / "settings.json", R"({"UnlockedQuestions":1})"));
    SettingsStore::Reset();
    Files::SetDataFolder(other.Path());
    EXPECT_EQ(SettingsStore::GetInt("UnlockedQuestions"), 1);
}

}  // namespace
}  // namespace paso
