// What every reply carries, which bodies the service takes, whose address counts, and who may read its
// files.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <thread>

#include "RawConnection.h"
#include "ServerFixture.h"

namespace paso::server::test {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;

// The two helpers look at what the server leaves on disk, its log and the mode of its files, which
// no reply shows.
class Hardening : public ServerFixture {
protected:
    // A missing log reads as an empty string rather than an error, so a check that some text is
    // absent proves something only beside one that finds text.
    std::string log() {
        std::ifstream in(dir_.file("server.log"));
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    // Keeps the nine permission bits. A file that can't be examined gives 0, so a missing file
    // fails a comparison with 0600 instead of passing.
    static unsigned mode(const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 0777 : 0;
    }
};

TEST_F(Hardening, EveryReplyForbidsSniffingAndCaching) {
    const Tokens t = signupAndLogin("ana@example.com");
    const struct {
        const char* name;
        const char* method;
        const char* path;
        Headers headers;
    } requests[] = {
        {"a JSON success", "GET", "v1/users/time", {}},
        {"a login with tokens", "POST", "v1/users/login", {}},
        {"an account read", "GET", "v1/users/account", {{"auth", t.auth}}},
        {"a 401", "GET", "v1/users/account", {}},
        {"a 404", "GET", "v1/nothing", {}},
        {"a 405", "DELETE", "v1/users/time", {}},
        {"the reset page", "GET", "reset-password?token=x", {}},
    };
    for (const auto& r : requests) {
        // The POST row is the login, and its body names the account signed up above. The method is
        // compared as a std::string because two const char pointers would compare addresses.
        const auto reply =
            call(r.method, r.path, r.method == std::string("POST") ? account("Ana", "ana@example.com") : "",
                 r.headers);
        EXPECT_GT(reply.status, 0) << r.name;
        EXPECT_EQ(reply.header("x-content-type-options"), "nosniff") << r.name;
        EXPECT_EQ(reply.header("cache-control"), "no-store") << r.name;
    }
    // Also on the replies the connection itself writes, before any route is found.
    RawConnection c(server_->port());
    // A 16 KiB field is over the header limit, so the refusal comes while the request is still
    // being parsed.
    c.send("GET /v1/users/time HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(16 * 1024, 'a') + "\r\n\r\n");
    bool closed = false;
    const std::string raw = c.receive(2000, closed);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(raw.rfind("HTTP/1.1 431", 0), 0u);
    // These are the raw bytes of the reply, so the name must be spelled as the server sends it,
    // not in the lower case that HttpClient stores.
    EXPECT_NE(raw.find("X-Content-Type-Options: nosniff"), std::string::npos) << raw;
}

TEST_F(Hardening, BodiesMustHaveTheirRoutesContentType) {
    // A web page can post a form or plain text anywhere without asking first; it cannot post JSON.
    const std::string signup = account("Ana", "ana@example.com");
    // The rows run in order on one server with the same e-mail, and the sign-up in capitals is the
    // first to pass the type check. The last row's 404 shows that the form type was let through,
    // since a refused type gives 415.
    const struct {
        const char* name;
        const char* path;
        std::string body;
        const char* type;
        long status;
    } cases[] = {
        {"JSON as plain text", "v1/users/signup", signup, "text/plain", 415},
        {"JSON as a form", "v1/users/signup", signup, "application/x-www-form-urlencoded", 415},
        {"JSON without a type", "v1/users/login", signup, "", 415},
        {"a form to the reset page as JSON", "reset-password",
         "token=x&password=nuevo-salto1&confirm=nuevo-salto1", "application/json", 415},
        {"JSON with a charset, in capitals", "v1/users/signup", signup, "Application/JSON; charset=utf-8",
         200},
        {"the reset form", "reset-password", "token=x&password=nuevo-salto1&confirm=nuevo-salto1",
         "application/x-www-form-urlencoded", 404},
    };
    for (const auto& c : cases) {
        const auto r = call("POST", c.path, c.body, {{"Content-Type", c.type}});
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.body;
    }
}

TEST_F(Hardening, ForwardedAddressesCountOnlyFromTheTrustedProxy) {
    // Two sign-ups per address and minute; each case counts from a fresh server.
    const struct {
        const char* name;
        const char* proxy;
        const char* third;  // X-Forwarded-For of the third sign-up (the first two come from 10.0.0.1)
        long status;
    } cases[] = {
        {"no proxy trusted: the header is ignored", "", "10.0.0.2", 429},
        {"another proxy trusted: the header is ignored", "127.0.0.9", "10.0.0.2", 429},
        {"the proxy trusted: another client", "127.0.0.1", "10.0.0.2", 200},
        {"the proxy trusted: the same client", "127.0.0.1", "10.0.0.1", 429},
        {"a forged entry before the proxy's own", "127.0.0.1", "10.0.0.7, 10.0.0.1", 429},
        {"the proxy's own entry is the last", "127.0.0.1", "10.0.0.1, 10.0.0.2", 200},
        {"not an address: the proxy's", "127.0.0.1", "unknown", 200},
    };
    // Runs on across the cases, so the 21 sign-ups use a0 to a20 and none can be turned down for
    // an e-mail already taken.
    int n = 0;
    for (const auto& c : cases) {
        std::vector<std::string> flags{"--auth-limit-per-address", "2"};
        // An empty proxy leaves the flag out altogether.
        if (*c.proxy) flags.insert(flags.end(), {"--trusted-proxy", c.proxy});
        start(flags);
        const auto signup = [&](const char* forwarded) {
            return call("POST", "v1/users/signup", account("Ana", "a" + std::to_string(n++) + "@example.com"),
                        {{"X-Forwarded-For", forwarded}})
                .status;
        };
        EXPECT_EQ(signup("10.0.0.1"), 200) << c.name;
        EXPECT_EQ(signup("10.0.0.1"), 200) << c.name;
        EXPECT_EQ(signup(c.third), c.status) << c.name;
    }
}

TEST_F(Hardening, SecurityEventsAreLoggedWithAccountAndAddress) {
    // With a threshold of 1, the single wrong password below produces both the failure line and
    // the lock line.
    start({"--lockout-threshold", "1"});
    call("POST", "v1/users/signup", account("Ana", "ana@example.com"));
    call("POST", "v1/users/login", R"({"email":"ana@example.com","password":"wrongpass"})");
    call("POST", "v1/users/login", R"({"email":"nobody@example.com","password":"wrongpass"})");
    // The log is read once the server has stopped, so that nothing is still being written to it.
    server_->stop();
    const std::string text = log();
    for (const char* line :
         {"login failed for account 1 from 127.0.0.1", "logins for account 1 from 127.0.0.1 locked",
          "login failed for an unknown e-mail from 127.0.0.1"}) {
        EXPECT_NE(text.find(line), std::string::npos) << "no \"" << line << "\" in\n" << text;
    }
    // Neither the password tried nor the unknown e-mail may reach the log. The lines found above
    // show that the log was not simply empty.
    EXPECT_EQ(text.find("wrongpass"), std::string::npos);
    EXPECT_EQ(text.find("nobody@example.com"), std::string::npos);
}

TEST_F(Hardening, TheDatabaseFilesAreTheServersUsersOnly) {
    // Under this mask a file created with mode 0666 comes out as 0644, so a result of 0600 can't
    // be owed to a stricter mask in the shell that runs the tests.
    const mode_t old = ::umask(022);
    // A fresh database, and one an older run left readable by everyone.
    for (const std::string name : {"fresh.db", "readable.db"}) {
        const std::string path = dir_.file(name);
        if (name == "readable.db") {
            std::ofstream(path).close();
            ::chmod(path.c_str(), 0644);
        }
        start({"--database", path});
        // The sign-up writes to the database, so its -wal and -shm companions exist. They are
        // checked while the server still runs, because SQLite normally removes them when the last
        // connection closes.
        signupAndLogin("ana@example.com");
        for (const std::string& file : {path, path + "-wal", path + "-shm"}) {
            EXPECT_EQ(mode(file), 0600u) << file;
        }
    }
    ::umask(old);
}

}  // namespace
}  // namespace paso::server::test
