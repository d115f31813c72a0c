#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "TempFolder.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/SettingsStoreSaver.h"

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

// The system may end a paused app without a quit: a change must reach the file while the game runs,
// without one write per frame while a slider is dragged.
TEST_F(SettingsStoreTest, SaverWritesChangesSoonCoalescedAndAtPauseAndQuit) {
    // The file as it is on disk, read past the store's memory.
    const auto onDisk = [&](const char* key) -> std::optional<float> {
        const std::optional<std::string> text = Files::ReadAll(SettingsFile());
        if (!text) return std::nullopt;
        const std::string quoted = std::string("\"") + key + "\":";
        const std::size_t at = text->find(quoted);
        if (at == std::string::npos) return std::nullopt;
        return std::stof(text->substr(at + quoted.size()));
    };
    Engine engine(Clock::Virtual(0.1));
    engine.AddSystem(std::make_unique<SettingsStoreSaver>());

    engine.Step();
    EXPECT_FALSE(Files::Exists(SettingsFile())) << "nothing changed, nothing written";

    SettingsStore::SetFloat("SoundVol", 0.5f);
    engine.Step();
    EXPECT_EQ(onDisk("SoundVol"), 0.5f) << "the first change is written at the end of its frame";

    // Changes within the interval wait for it, and the last one is what is written.
    SettingsStore::SetFloat("SoundVol", 0.4f);
    engine.Step();
    SettingsStore::SetFloat("SoundVol", 0.3f);
    engine.Step();
    EXPECT_EQ(onDisk("SoundVol"), 0.5f);
    for (int i = 0; i < 10; ++i) engine.Step();
    EXPECT_EQ(onDisk("SoundVol"), 0.3f);
    EXPECT_FALSE(SettingsStore::HasUnsavedChanges());

    // Setting the value it already has is no change.
    SettingsStore::SetFloat("SoundVol", 0.3f);
    EXPECT_FALSE(SettingsStore::HasUnsavedChanges());

    const struct {
        const char* name;
        std::function<void()> action;
    } cases[] = {
        {"pause", [&] { engine.SetApplicationPaused(true); }},
        {"quit", [&] { engine.Quit(); }},
    };
    float value = 0.2f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsStore::SetFloat("SoundVol", value);
        engine.Step();
        SettingsStore::SetFloat("SoundVol", value - 0.05f);
        c.action();
        EXPECT_EQ(onDisk("SoundVol"), value - 0.05f) << "written at once, inside the interval";
        value -= 0.1f;
    }
}

}  // namespace
}  // namespace paso
