// A parent's export of the account's data, and the deletion of the account with all of it.
#include <gtest/gtest.h>

#include <SQLiteCpp/SQLiteCpp.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <nlohmann/json.hpp>
#include <pqxx/pqxx>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "ServerFixture.h"

namespace paso::server::test {
namespace {

using nlohmann::json;
using Headers = std::vector<std::pair<std::string, std::string>>;

// Folds letters byte by byte; taking each char as unsigned matters because std::tolower is
// undefined for negative values, which UTF-8 bytes would give where char is signed.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Every row of every table, as column name -> text (NULL as ""), straight from the database.
struct TableRow {
    std::string table;
    std::vector<std::pair<std::string, std::string>> columns;
};

std::vector<TableRow> allRows(const std::string& database) {
    std::vector<TableRow> rows;
    if (database.rfind("postgresql://", 0) == 0) {
        pqxx::connection c(database);
        // Each exec returns a complete result, so the inner query can run on the same connection
        // while the outer rows are still being walked.
        pqxx::nontransaction w(c);
        for (const auto& t :
             w.exec("SELECT table_name FROM information_schema.tables WHERE table_schema = 'public'")) {
            const std::string table = t[0].as<std::string>();
            for (const auto& r : w.exec("SELECT * FROM " + w.quote_name(table))) {
                TableRow row{table, {}};
                for (const auto& f : r)
                    row.columns.emplace_back(f.name(), f.is_null() ? "" : f.as<std::string>());
                rows.push_back(std::move(row));
            }
        }
        return rows;
    }
    SQLite::Database db(database, SQLite::OPEN_READONLY);
    SQLite::Statement tables(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
    while (tables.executeStep()) {
        const std::string table = tables.getColumn(0).getString();
        SQLite::Statement q(db, "SELECT * FROM \"" + table + "\"");
        while (q.executeStep()) {
            TableRow row{table, {}};
            for (int i = 0; i < q.getColumnCount(); ++i) {
                row.columns.emplace_back(q.getColumnName(i),
                                         q.getColumn(i).isNull() ? "" : q.getColumn(i).getString());
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

// Matches on the email_key column, which holds the address in lower case, so the spelling passed
// in doesn't matter. Returns an empty string when no user has it; used as an id in leftovers, that
// would match any empty or NULL user_id.
std::string userId(const std::string& database, const std::string& email) {
    for (const auto& row : allRows(database)) {
        if (row.table != "users") continue;
        std::string id, key;
        for (const auto& [name, value] : row.columns) {
            if (name == "id") id = value;
            if (name == "email_key") key = value;
        }
        if (key == lower(email)) return id;
    }
    return {};
}

// Must be called before the account is deleted: afterwards the rows that link a session to its
// user may be gone, and rows elsewhere that name only the session could no longer be traced.
std::set<std::string> sessionIds(const std::string& database, const std::string& id) {
    std::set<std::string> ids;
    for (const auto& row : allRows(database)) {
        if (row.table != "sessions") continue;
        std::string session, user;
        for (const auto& [name, value] : row.columns) {
            if (name == "id") session = value;
            if (name == "user_id") user = value;
        }
        if (user == id) ids.insert(session);
    }
    return ids;
}

// The rows anywhere in the database that still belong to the account: its id as a user, its e-mail
// in any column, or one of its sessions.
std::vector<std::string> leftovers(const std::string& database, const std::string& id,
                                   const std::string& email, const std::set<std::string>& sessions) {
    std::vector<std::string> found;
    for (const auto& row : allRows(database)) {
        for (const auto& [name, value] : row.columns) {
            // A plain id column counts only in users and sessions, since the same value in another
            // table's id would be that table's own key and not a link to the account.
            const bool byId = (name == "user_id" || (row.table == "users" && name == "id")) && value == id;
            // A substring search, so the address is also found inside longer texts such as a
            // stored profile or a mail body.
            const bool byMail = lower(value).find(lower(email)) != std::string::npos;
            const bool bySession = (name == "session_id" || (row.table == "sessions" && name == "id")) &&
                                   sessions.count(value) > 0;
            if (byId || byMail || bySession) found.push_back(row.table + "." + name + " = " + value);
        }
    }
    return found;
}

// Looks at the service from two sides: over HTTP, and straight in its database through the helpers
// above, which shows rows that no reply would mention.
class AccountData : public ServerFixture {
protected:
    Headers auth(const Tokens& t) { return {{"auth", t.auth}}; }

    // An account with something in every table: a profile with a claimed coupon, two days, an upload
    // key, two sessions (one refreshed), a reset link with its mail and a failed login.
    Tokens busyAccount(const std::string& name, const std::string& email, int steps) {
        call("POST", "v1/users/signup", account(name, email));
        const Tokens first = login(email);
        // The first session's refresh token is used here, which leaves a used token for the export
        // to show. The new tokens in the reply are dropped, as only the session's rows matter.
        const auto refreshed = call("GET", "v1/users/refreshToken", {},
                                    {{"refresh", first.rauth}, {"encrypted", first.encrypted}});
        EXPECT_EQ(refreshed.status, 200);
        const Tokens t = login(email);
        // Reads, changes and sends back the whole profile, because an update replaces the stored
        // text instead of merging into it.
        auto profile = json::parse(call("GET", "v1/users/account", {}, auth(t)).body);
        profile["coins"] = steps;
        profile["rewards"] = {"cupon-" + name};
        EXPECT_EQ(call("PATCH", "v1/users/update", profile.dump(), auth(t)).status, 200);
        Headers keyed = auth(t);
        keyed.emplace_back("upload-key", "key-" + name);
        EXPECT_EQ(call("POST", "v1/wristband",
                       R"({"steps":)" + std::to_string(steps) + R"(,"distance":1.5,"calories":20})", keyed)
                      .status,
                  200);
        // Neither upload names a date, so both land on today and add up: with 4321 steps the day
        // holds 4328.
        EXPECT_EQ(call("POST", "v1/wristband", R"({"steps":7,"distance":0,"calories":0})", auth(t)).status,
                  200);
        EXPECT_EQ(call("POST", "v1/users/reset", R"({"email":")" + email + R"("})").status, 200);
        // Last: a successful login clears the failures of its address.
        call("POST", "v1/users/login", R"({"email":")" + email + R"(","password":"wrong-guess-1"})");
        return t;
    }
};

TEST_F(AccountData, TheExportHoldsEveryRowOfTheAccountAndNothingOfAnother) {
    const Tokens ana = busyAccount("Ana", "ana@example.com", 4321);
    const Tokens luis = busyAccount("Luis", "luis@example.com", 8765);
    const auto r = call("GET", "v1/users/export", {}, auth(ana));
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_NE(r.header("content-disposition").find("attachment"), std::string::npos);
    const auto doc = json::parse(r.body);
    EXPECT_EQ(doc["account"]["email"], "ana@example.com");
    EXPECT_EQ(doc["account"]["name"], "Ana");
    EXPECT_EQ(doc["profile"]["coins"], 4321);
    EXPECT_EQ(doc["claimedCoupons"], json::array({"cupon-Ana"}));
    ASSERT_EQ(doc["days"].size(), 1u) << "both uploads went to today";
    EXPECT_EQ(doc["days"][0]["steps"], 4321 + 7);
    EXPECT_EQ(doc["sessions"].size(), 2u);
    bool refreshUsed = false;
    for (const auto& s : doc["sessions"]) {
        for (const auto& t : s["refreshTokens"]) refreshUsed = refreshUsed || t["used"].get<bool>();
    }
    EXPECT_TRUE(refreshUsed) << "the refreshed session shows its used refresh token";
    EXPECT_EQ(doc["resetLinks"].size(), 1u);
    EXPECT_EQ(doc["mail"].size(), 1u);
    EXPECT_EQ(doc["uploadKeys"].size(), 1u);
    EXPECT_EQ(doc["uploadKeys"][0]["uploadKey"], "key-Ana");
    EXPECT_EQ(doc["loginFailures"].size(), 1u);

    // Nothing of the other account, and no secret of this one.
    for (const std::string& absent :
         std::vector<std::string>{"luis@example.com", "Luis", "8765", "$argon2", ana.auth, ana.rauth,
                                  ana.encrypted, luis.auth, "saltarin42", "reset-password?token="}) {
        // The raw reply is searched instead of the parsed fields, so a value would be found under
        // any key. "8765" is the other account's steps and coins, "$argon2" the start of a
        // password hash.
        EXPECT_EQ(r.body.find(absent), std::string::npos) << absent;
    }
    EXPECT_EQ(call("GET", "v1/users/export").status, 401);
}

TEST_F(AccountData, DeletionRemovesEveryRowOfTheAccountAndItsTokens) {
    const Tokens ana = busyAccount("Ana", "ana@example.com", 4321);
    const Tokens luis = busyAccount("Luis", "luis@example.com", 8765);
    // The id and the sessions are read while the rows still exist; after the deletion there would
    // be nothing to look them up by.
    const std::string id = userId(database_, "ana@example.com");
    ASSERT_FALSE(id.empty());
    const auto sessions = sessionIds(database_, id);
    ASSERT_EQ(sessions.size(), 2u);
    // Without this control an empty result after the deletion could just mean that the scan
    // matches nothing.
    ASSERT_FALSE(leftovers(database_, id, "ana@example.com", sessions).empty()) << "the scan finds the rows";

    struct Case {
        const char* name;
        std::string body;
        long status;
    } refused[] = {
        {"wrong password", R"({"password":"saltarin43"})", 403},
        {"no password", R"({})", 400},
        {"not JSON", "password=saltarin42", 400},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(call("DELETE", "v1/users/account", c.body, auth(ana)).status, c.status) << c.name;
    }
    EXPECT_EQ(call("DELETE", "v1/users/account", R"({"password":"saltarin42"})").status, 401) << "no token";
    EXPECT_EQ(call("GET", "v1/users/account", {}, auth(ana)).status, 200)
        << "a refused deletion deletes nothing";

    ASSERT_EQ(call("DELETE", "v1/users/account", R"({"password":"saltarin42"})", auth(ana)).status, 200);
    const auto left = leftovers(database_, id, "ana@example.com", sessions);
    // GoogleTest evaluates the streamed message only on failure, so front() is not reached with an
    // empty list.
    EXPECT_TRUE(left.empty()) << left.front();
    EXPECT_EQ(call("GET", "v1/users/account", {}, auth(ana)).status, 401);
    EXPECT_EQ(call("GET", "v1/users/refreshToken", {}, {{"refresh", ana.rauth}, {"encrypted", ana.encrypted}})
                  .status,
              401);
    EXPECT_EQ(call("POST", "v1/users/login", R"({"email":"ana@example.com","password":"saltarin42"})").status,
              404);

    // The other account is untouched, and the address can sign up again.
    EXPECT_EQ(json::parse(call("GET", "v1/users/account", {}, auth(luis)).body)["coins"], 8765);
    EXPECT_EQ(call("POST", "v1/users/signup", account("Ana", "ana@example.com")).status, 200);
}

// Uploads keep arriving from four threads while the account is deleted. Each thread stops at its
// first 401, which means the token is gone, or when told to.
TEST_F(AccountData, ADeletionDuringUploadsLeavesNoOrphan) {
    const Tokens ana = signupAndLogin("ana@example.com");
    const std::string id = userId(database_, "ana@example.com");
    std::atomic<bool> stop{false};
    std::atomic<int> stored{0};
    std::vector<std::thread> uploaders;
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value because the loop changes it while the threads run. It
        // goes into the upload key with the round, as in "2-17", so no two uploads share a key and
        // none is taken for a repeat.
        uploaders.emplace_back([&, base = server_->baseUrl(), i] {
            HttpClient c(base);
            for (int n = 0; !stop; ++n) {
                const auto r = c.request(
                    "POST", "v1/wristband", R"({"steps":1,"distance":0,"calories":0})",
                    {{"auth", ana.auth}, {"upload-key", std::to_string(i) + "-" + std::to_string(n)}});
                if (r.status == 200) ++stored;
                if (r.status == 401) break;
            }
        });
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // Waits until 20 uploads have gone through, so that the deletion falls among running ones; the
    // deadline ends the wait if uploads keep failing.
    while (stored < 20 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const auto sessions = sessionIds(database_, id);
    EXPECT_EQ(call("DELETE", "v1/users/account", R"({"password":"saltarin42"})", auth(ana)).status, 200);
    stop = true;
    // Scanning only after the join makes sure that an upload still under way at the deletion has
    // finished, and any row it wrote late is seen.
    for (auto& t : uploaders) t.join();
    const auto left = leftovers(database_, id, "ana@example.com", sessions);
    EXPECT_TRUE(left.empty()) << left.size() << " rows left, the first " << left.front();
}

}  // namespace
}  // namespace paso::server::test
