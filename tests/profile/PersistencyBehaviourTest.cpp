/*
 * Checks that one tagged holder object lives on across scene loads, that later holders vanish with
 * their elements, and that the kept one switches its elements on in list order. The scene builder
 * makes a holder with two inactive children, which log their names when enabled. The fixture lends
 * its own vector as that log while a test runs, and the tests count holders, children and log
 * entries after running frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "profile/PersistencyBehaviour.h"

using namespace paso::game;

namespace {

using paso::Engine;
using paso::GameObject;

// Set by the fixture for the length of one test and null otherwise; a RecordsEnable enabled
// outside that time would dereference null.
std::vector<std::string>* enabledLog = nullptr;

struct RecordsEnable : paso::Component {
    void OnEnable() override { enabledLog->push_back(gameObject().name()); }
};

// A holder with two switched-off elements under it, listed in the opposite order of creation.
GameObject& BuildHolder(Engine& engine) {
    GameObject& holder = engine.CreateObject("Holder");
    holder.SetTag(PersistencyBehaviour::kTag);
    auto& persistency = holder.AddComponent<PersistencyBehaviour>();
    for (const char* name : {"First", "Second"}) {
        GameObject& element = engine.CreateObject(name, &holder.transform());
        element.AddComponent<RecordsEnable>();
        element.SetActive(false);
        // Inserting at the front gives Second, First, so the log can tell list order from creation
        // order.
        persistency.PersistencyElemetns.insert(persistency.PersistencyElemetns.begin(), &element);
    }
    return holder;
}

class Persistency : public ::testing::Test {
protected:
    void SetUp() override { enabledLog = &enabled; }
    void TearDown() override { enabledLog = nullptr; }
    std::vector<std::string> enabled;
};

TEST_F(Persistency, FirstHolderSurvivesSceneChangesAndLaterOnesGo) {
    Engine engine;
    engine.RegisterScene("Home", [](Engine& e) { BuildHolder(e); });
    engine.LoadSceneNow("Home");
    engine.RunFrames(1);
    EXPECT_EQ(enabled, (std::vector<std::string>{"Second", "First"})) << "elements switch on in list order";
    const paso::Ref<GameObject> original = engine.FindWithTag(PersistencyBehaviour::kTag);
    ASSERT_TRUE(original);

    // Each load builds a fresh holder beside the kept one. The log staying at two entries also
    // shows that the kept elements are not enabled again.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        ASSERT_TRUE(engine.LoadScene("Home"));
        engine.RunFrames(2);
        const auto holders = engine.FindGameObjectsWithTag(PersistencyBehaviour::kTag);
        ASSERT_EQ(holders.size(), 1u);
        EXPECT_EQ(original, holders[0]) << "the first holder is the one kept";
        EXPECT_EQ(engine.FindObjectsOfType<RecordsEnable>().size(), 2u)
            << "the newcomer's elements went with it";
        EXPECT_EQ(enabled.size(), 2u) << "a removed holder switches nothing on";
    }
}

TEST_F(Persistency, TwoHoldersInOneSceneLeaveOne) {
    Engine engine;
    engine.RegisterScene("Home", [](Engine& e) {
        BuildHolder(e);
        BuildHolder(e);
    });
    engine.LoadSceneNow("Home");
    engine.RunFrames(1);
    EXPECT_EQ(engine.FindGameObjectsWithTag(PersistencyBehaviour::kTag).size(), 1u);
    EXPECT_EQ(enabled.size(), 2u);
}

}  // namespace
