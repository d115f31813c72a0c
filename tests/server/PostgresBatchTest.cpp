// On PostgreSQL, token reads and profile uploads are taken many at a time by a few threads: each request
// must still get its own answer, a failing upload must not take the others in its statement with it,
// and closing the storage answers everything still waiting.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>

#include "TempDir.h"
#include "TestBackend.h"
#include "storage/Storage.h"

namespace paso::server {
namespace {

class PostgresBatch : public ::testing::Test {
protected:
    void SetUp() override {
        std::string skip;
        url_ = test::testDatabase(dir_, skip);
        if (url_.empty()) GTEST_SKIP() << skip;
        storage_ = openStorage(url_, 2, 0, 3);
        ASSERT_TRUE(storage_);
        for (int i = 0; i < 3; ++i) {
            const std::string email = "p" + std::to_string(i) + "@x.com";
            ASSERT_TRUE(storage_->createUser(NewUser{"P", email, email, "hash", 0, "{}"}).value_or(false));
            const auto user = storage_->findUserByEmailKey(email);
            ASSERT_TRUE(user && *user);
            users_.push_back((*user)->id);
            const std::string n = std::to_string(i);
            ASSERT_TRUE(storage_->createSession(
                users_.back(), SessionTokens{"s" + n, "c", "auth" + n, 100, "r" + n, 100}, 0));
        }
    }

    test::TempDir dir_;
    std::string url_;
    std::unique_ptr<Storage> storage_;
    std::vector<std::int64_t> users_;
};

TEST_F(PostgresBatch, UploadsSharingAStatementFailAloneAndAllAreAnsweredBeforeTheStorageCloses) {
    constexpr std::int64_t kNoSuchAccount = 999999;
    constexpr int kUploads = 90;
    std::mutex mutex;
    std::map<int, Stored<bool>> outcomes;
    std::map<std::int64_t, std::set<std::string>> sent;
    for (int i = 0; i < kUploads; ++i) {
        // Every tenth names an account that does not exist: the statement holding it fails.
        const std::int64_t user = i % 10 == 9 ? kNoSuchAccount : users_[i % 3];
        const std::string body = R"({"upload":)" + std::to_string(i) + R"(,"text":"a \"quoted\" \\ line"})";
        sent[user].insert(body);
        storage_->putProfileThen(user, body, i, [&, i](Stored<bool> stored) {
            std::lock_guard lock(mutex);
            outcomes[i] = stored;
        });
    }
    storage_.reset();  // waits for every upload still queued
    ASSERT_EQ(outcomes.size(), static_cast<std::size_t>(kUploads));
    for (const auto& [i, stored] : outcomes) {
        if (i % 10 == 9) {
            EXPECT_FALSE(stored) << "upload " << i << " has no account";
        } else {
            EXPECT_EQ(stored, Stored<bool>(true)) << "upload " << i;
        }
    }

    const auto reopened = openStorage(url_, 2, 0, 3);
    ASSERT_TRUE(reopened);
    for (const std::int64_t user : users_) {
        const auto profile = reopened->getProfile(user);
        ASSERT_TRUE(profile && *profile);
        // Uploads in flight at once have no order between them: the stored one is one of them, whole.
        EXPECT_TRUE(sent[user].count(**profile)) << **profile;
    }
    const auto none = reopened->getProfile(kNoSuchAccount);
    ASSERT_TRUE(none);
    EXPECT_FALSE(*none);
}

TEST_F(PostgresBatch, TokenReadsSharingARoundTripEachGetTheirOwnAnswer) {
    ASSERT_TRUE(storage_->putProfile(users_[1], R"({"mine":1})", 5));
    struct Asked {
        std::string hash;
        bool withProfile;
    };
    // Live tokens with and without the profile, one of them asked for twice at once, and unknown ones.
    const std::vector<Asked> asked = {{"auth0", false}, {"auth1", true}, {"nope", true}, {"auth2", true},
                                      {"auth1", false}, {"auth1", true}, {"", false},    {"auth0", true}};
    std::mutex mutex;
    std::map<std::size_t, Stored<std::optional<AuthAccount>>> answers;
    for (int round = 0; round < 20; ++round) {
        for (std::size_t i = 0; i < asked.size(); ++i) {
            storage_->findAuthAccountThen(asked[i].hash, asked[i].withProfile,
                                          [&, key = round * asked.size() + i](auto found) {
                                              std::lock_guard lock(mutex);
                                              answers[key] = std::move(found);
                                          });
        }
    }
    storage_.reset();
    ASSERT_EQ(answers.size(), 20 * asked.size());
    for (const auto& [key, found] : answers) {
        const Asked& a = asked[key % asked.size()];
        ASSERT_TRUE(found) << a.hash;
        if (a.hash != "auth0" && a.hash != "auth1" && a.hash != "auth2") {
            EXPECT_FALSE(*found) << a.hash;
            continue;
        }
        ASSERT_TRUE(*found) << a.hash;
        const AuthAccount& account = **found;
        const auto n = static_cast<std::size_t>(a.hash.back() - '0');
        EXPECT_EQ(account.auth.authHash, a.hash);
        EXPECT_EQ(account.auth.userId, users_[n]);
        EXPECT_EQ(account.auth.sessionId, "s" + std::to_string(n));
        EXPECT_EQ(account.auth.expiresAt, 100);
        EXPECT_TRUE(account.accountExists);
        EXPECT_EQ(account.email, "p" + std::to_string(n) + "@x.com");
        if (!a.withProfile) {
            EXPECT_FALSE(account.profile) << a.hash;
        } else {
            ASSERT_TRUE(account.profile) << a.hash;
            EXPECT_EQ(*account.profile, n == 1 ? R"({"mine":1})" : "{}");
        }
    }
}

}  // namespace
}  // namespace paso::server
