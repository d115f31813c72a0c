// Today's server upgrades a database made by an earlier schema and serves its players as before.
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>
#include <sstream>
#include <string>

#include "HttpClient.h"
#include "ServerProcess.h"
#include "TempDir.h"
#include "TestBackend.h"

namespace paso::server::test {
namespace {

// Reads the whole file as text. A path that cannot be opened gives an empty string, not an
// exception.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool isPostgres(const std::string& database) { return database.rfind("postgresql://", 0) == 0; }

// Writes the dump of an earlier server's database into the fresh one, as that server left it.
void loadDump(const std::string& database) {
    if (isPostgres(database)) {
        pqxx::connection c(database);
        // A nontransaction has no commit step: what the dump creates stays in the database once w
        // and c go out of scope.
        pqxx::nontransaction w(c);
        w.exec(readFile(std::string(PASO_SCHEMA_FIXTURES) + "/schema-v1.postgres.sql"));
    } else {
        // Both handles live only in this block, so the file is closed again before the server
        // opens it.
        SQLite::Database db(database, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec(readFile(std::string(PASO_SCHEMA_FIXTURES) + "/schema-v1.sqlite.sql"));
    }
}

// Asks the database directly, not through the server. MAX picks the highest number when the table
// holds a row per version.
int schemaVersion(const std::string& database) {
    if (isPostgres(database)) {
        pqxx::connection c(database);
        pqxx::nontransaction w(c);
        return w.exec("SELECT MAX(version) FROM schema_version")[0][0].as<int>();
    }
    // Read-only, because the server has the same file open while this runs.
    SQLite::Database db(database, SQLite::OPEN_READONLY);
    return db.execAndGet("SELECT MAX(version) FROM schema_version").getInt();
}

TEST(Migration, AVersionOneDatabaseUpgradesAndKeepsItsPlayers) {
    TempDir dir;
    std::string skip;
    const std::string database = testDatabase(dir, skip);
    if (database.empty()) GTEST_SKIP() << skip;
    // Both database libraries report failed SQL by throwing, so a broken dump stops the test here.
    // The dump has to be in place before the server starts, or the server would find an empty
    // database.
    ASSERT_NO_THROW(loadDump(database));

    // The dump's day was uploaded on 2026-12-24 in the default zone; the test clock stands at noon of
    // the day after there (18:00 UTC), so the day list and "today" do not depend on when the test runs.
    const auto target = std::chrono::sys_days(std::chrono::year(2026) / 12 / 25) + std::chrono::hours(18);
    // Seconds to add to the real clock to land on the target: 3600 when the test runs at 17:00 UTC
    // on that day, negative when it runs later.
    const auto offset =
        std::chrono::duration_cast<std::chrono::seconds>(target - std::chrono::system_clock::now()).count();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // server is given its path.
    std::ofstream(dir.file("clock-offset")) << offset;

    ServerProcess server(
        {"--database", database, "--clock-offset-file", dir.file("clock-offset"), "--log-level", "warn"},
        dir.file("server.log"));
    ASSERT_TRUE(server.started()) << "today's server refused the old database; log in "
                                  << dir.file("server.log");
    EXPECT_GE(schemaVersion(database), 1);

    HttpClient client(server.baseUrl());
    // Nothing here signs this player up: the account and its password hash can only come from the
    // dump.
    const auto login = client.request("POST", "v1/users/login",
                                      R"({"email":"lucia@example.com","password":"Caracol-Verde-42"})",
                                      {{"Content-Type", "application/json"}});
    ASSERT_EQ(login.status, 200) << "the stored password hash no longer verifies: " << login.body;
    const std::string auth = login.header("auth");

    const auto account = client.request("GET", "v1/users/account", {}, {{"auth", auth}});
    ASSERT_EQ(account.status, 200);
    const auto profile = nlohmann::json::parse(account.body);
    EXPECT_EQ(profile["coins"], 900);
    EXPECT_EQ(profile["avatar"]["nickName"], "Rayo");
    EXPECT_EQ(profile["avatar"]["rank"], 3);

    const auto days = client.request("GET", "v1/wristband?perPage=7", {}, {{"auth", auth}});
    ASSERT_EQ(days.status, 200) << days.body;
    const auto list = nlohmann::json::parse(days.body)["data"];
    // Index 0 is the clock's own day, 2026-12-25, and index 1 the dump's day before it. The size
    // must be asserted first, since indexing a const JSON array past its end is undefined.
    ASSERT_GE(list.size(), 2u) << days.body;
    EXPECT_EQ(list[1]["date"], "2026-12-24");
    EXPECT_EQ(list[1]["steps"], 4321);
    EXPECT_EQ(list[1]["sleepData"]["sleepRating"], 4);

    const auto upload = client.request("POST", "v1/wristband", R"({"steps":100,"distance":0.1,"calories":5})",
                                       {{"auth", auth}, {"Content-Type", "application/json"}});
    EXPECT_EQ(upload.status, 200) << upload.body;
    const auto today = client.request("GET", "v1/wristband/today", {}, {{"auth", auth}});
    ASSERT_EQ(today.status, 200);
    // Only the new upload counts for the new day. Had it been added to the dump's day, the sum
    // would be 4321 + 100 = 4421.
    EXPECT_EQ(nlohmann::json::parse(today.body)["steps"], 100);

    const auto coupons = client.request("GET", "coupons/v1/rewards", {}, {{"auth", auth}});
    ASSERT_EQ(coupons.status, 200) << coupons.body;
    const auto rewards = nlohmann::json::parse(coupons.body)["rewards"];
    ASSERT_EQ(rewards.size(), 1u);
    EXPECT_EQ(rewards[0]["title"], "Entrada al parque");
}

}  // namespace
}  // namespace paso::server::test
