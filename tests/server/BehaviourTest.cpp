// The service's behaviour through its HTTP interface; the same suite runs on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <latch>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "ServerFixture.h"
#include "storage/Storage.h"

namespace paso::server::test {
namespace {

using nlohmann::json;
using nlohmann::ordered_json;
using Headers = std::vector<std::pair<std::string, std::string>>;

// Gives the tests their helpers for tokens, the clock, the mail outbox and the reset form.
// setClockOffset takes an offset from the real time that replaces the one before, so a later value
// is not added to an earlier one. Lifetimes and delays can thus be tested without waiting, but
// real seconds still pass, which is why checks keep some distance from a limit.
class Behaviour : public ServerFixture {
protected:
    Headers auth(const Tokens& t) { return {{"auth", t.auth}}; }

    // Moves the service's clock so that its "now" is the given UTC instant.
    void setServerTime(std::chrono::sys_seconds utc) {
        // The service's clock goes on running from the instant set here. For an instant in the
        // past the offset is negative.
        const auto now = std::chrono::duration_cast<std::chrono::seconds>(
            std::chrono::system_clock::now().time_since_epoch());
        setClockOffset((utc.time_since_epoch() - now).count());
    }

    // The token of the newest reset link in the mail outbox.
    std::string lastResetToken() {
        // The outbox is read straight from the database, while the service may be running, and the
        // last mail in the list is taken as the newest. An empty outbox gives an empty string,
        // which some tests wait for as the sign that the mail has left.
        const auto storage = openStorage(database_, 1);
        if (!storage) return {};
        const auto mails = storage->pendingMail(100);
        if (!mails || mails->empty()) return {};
        const std::string& body = mails->back().body;
        const auto at = body.find("token=");
        if (at == std::string::npos) return {};
        // The token starts 6 characters after the match, the length of "token=", and ends at the
        // line's end. If no line break follows, find_first_of returns npos and substr cuts the
        // huge count down to the rest of the text.
        return body.substr(at + 6, body.find_first_of("\r\n", at) - at - 6);
    }

    // A post of the reset page's form.
    HttpReply resetForm(const std::string& body) {
        return call("POST", "reset-password", body, {{"Content-Type", "application/x-www-form-urlencoded"}});
    }

    // With exceptions off, a body that is not JSON gives a discarded value here, after the status
    // check has shown the body.
    json today(const Tokens& t) {
        const auto r = call("GET", "v1/wristband/today", {}, auth(t));
        EXPECT_EQ(r.status, 200) << r.body;
        return json::parse(r.body, nullptr, false);
    }
};

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;
using std::chrono::sys_days;
using namespace std::chrono_literals;

// 2025-02-28 23:58:00 in Mexico City (UTC-6): two minutes before the local day changes.
const std::chrono::sys_seconds kLateEvening = sys_days{2025y / 3 / 1} + hours(5) + minutes(58);

// The first case creates the account that the next two collide with, so the table's order matters;
// the second of them shows that addresses are compared without regard to letter case.
TEST_F(Behaviour, SignUpAnswersEveryDocumentedStatus) {
    const std::string deep = "{\"name\":" + std::string(2000, '[') + std::string(2000, ']') + "}";
    const struct {
        const char* name;
        std::string body;
        long status;
    } cases[] = {
        {"new account", account("Ana", "ana@example.com"), 200},
        {"e-mail already registered", account("Otra", "ana@example.com"), 409},
        {"same e-mail in other letter case", account("Otra", "ANA@Example.com"), 409},
        {"SQL meta-characters are plain text", account("Robert'); DROP TABLE users;--", "o'hara@example.com"),
         200},
        {"not JSON", "name=Ana&email=a@b.c", 400},
        {"a JSON array", "[1,2,3]", 400},
        {"empty body", "", 400},
        {"missing password", R"({"name":"Ana","email":"x@example.com"})", 400},
        {"name is a number", R"({"name":5,"email":"x@example.com","password":"saltarin42"})", 400},
        {"password is null", R"({"name":"Ana","email":"x@example.com","password":null})", 400},
        {"password of seven characters", account("Ana", "x@example.com", "1234567"), 400},
        {"e-mail without at sign", account("Ana", "example.com"), 400},
        {"e-mail with a line break", account("Ana", "x\\r\\nBcc: y@example.com"), 400},
        {"invalid UTF-8", "{\"name\":\"\xff\xfe\",\"email\":\"x@example.com\",\"password\":\"saltarin42\"}",
         400},
        {"deep nesting", deep, 400},
        {"NUL inside the name", R"({"name":"A\u0000B","email":"x@example.com","password":"saltarin42"})",
         400},
    };
    for (const auto& c : cases) {
        const auto r = call("POST", "v1/users/signup", c.body);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.body;
    }
    // The meta-characters reached the database as data: that account works and its name is intact.
    const Tokens t = login("o'hara@example.com");
    const auto profile = json::parse(call("GET", "v1/users/account", {}, auth(t)).body);
    EXPECT_EQ(profile["name"], "Robert'); DROP TABLE users;--");
    login("ana@example.com");
}

// A wrong password and an unknown address get the same 404, so the login status does not tell
// which addresses are registered. Empty fields count as a failed login (404), while a field of the
// wrong type or an absent one is a malformed request (400).
TEST_F(Behaviour, LoginAnswersTokensOr404) {
    call("POST", "v1/users/signup", account("Ana", "ana@example.com"));
    const struct {
        const char* name;
        std::string body;
        long status;
    } cases[] = {
        {"right password", R"({"email":"ana@example.com","password":"saltarin42"})", 200},
        {"a name key is ignored", R"({"name":"Ana","email":"ana@example.com","password":"saltarin42"})", 200},
        {"e-mail in other letter case", R"({"email":"Ana@Example.COM","password":"saltarin42"})", 200},
        {"wrong password", R"({"email":"ana@example.com","password":"saltarin43"})", 404},
        {"unknown e-mail", R"({"email":"nobody@example.com","password":"saltarin42"})", 404},
        {"empty fields", R"({"email":"","password":""})", 404},
        {"password is a number", R"({"email":"ana@example.com","password":12345678})", 400},
        {"missing e-mail", R"({"password":"saltarin42"})", 400},
        {"not JSON", "email=ana@example.com", 400},
    };
    for (const auto& c : cases) {
        const auto r = call("POST", "v1/users/login", c.body);
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.body;
        // The comparison works both ways: a success without all three headers fails, and so does a
        // refusal that carries them.
        const bool tokens =
            !r.header("auth").empty() && !r.header("rauth").empty() && !r.header("encrypted").empty();
        EXPECT_EQ(tokens, c.status == 200) << c.name;
    }
}

// The account was only signed up, so what is read is the profile the service makes up for it: the
// name and e-mail from the sign-up, the rest starting values.
TEST_F(Behaviour, NeverPatchedAccountReadsTheFullStartingProfile) {
    const Tokens t = signupAndLogin("ana@example.com", "Ana");
    const auto r = call("GET", "v1/users/account", {}, auth(t));
    ASSERT_EQ(r.status, 200);
    // ordered_json keeps the keys in the order of the text; plain json would sort them and hide a
    // changed order from the comparison below.
    const auto p = ordered_json::parse(r.body);
    std::vector<std::string> keys;
    for (const auto& [key, value] : p.items()) keys.push_back(key);
    const std::vector<std::string> expected{
        "name",       "lastname",  "gender",    "age",  "email",         "wristBandMac", "currentLevel",
        "totalExp",   "team",      "coins",     "gems", "accountStatus", "avatar",       "medalConditions",
        "hairStyles", "equipment", "inventory", "map",  "rewards",       "medals",       "config"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(p["name"], "Ana");
    EXPECT_EQ(p["email"], "ana@example.com");
    EXPECT_EQ(p["coins"], 100);
    EXPECT_EQ(p["avatar"]["nickName"], "Avatar");
    EXPECT_EQ(p["avatar"]["rank"], 1);
    EXPECT_EQ(p["avatar"]["currentEnergy"], 4.0);
    EXPECT_EQ(p["hairStyles"], json::parse(R"([{"itemID":0}])"));
    EXPECT_EQ(p["equipment"], json::parse(R"([{"itemID":0}])"));
    EXPECT_EQ(p["map"]["nextVillain"], 1);
    EXPECT_EQ(p["config"],
              ordered_json::parse(R"({"notifications":true,"musicVolume":1.0,"soundVolume":1.0})"));
    EXPECT_EQ(p["medalConditions"]["avatarRank"], "");
}

TEST_F(Behaviour, ProfileReadsBackExactlyAsPatchedAndRejectsStoreNothing) {
    const Tokens t = signupAndLogin("ana@example.com");
    // The keys zeta and alpha are unknown to a starting profile and out of alphabetical order, so
    // a store that drops unknown keys or sorts them would change the text. The e-mail is the
    // account's own, so nothing has to be replaced.
    const std::string profile =
        R"({"name":"Ana","email":"ana@example.com","coins":350,"avatar":{"rank":2,"currentEnergy":3.5},"zeta":1,"alpha":[1,2]})";
    ASSERT_EQ(call("PATCH", "v1/users/update", profile, auth(t)).status, 200);
    EXPECT_EQ(call("GET", "v1/users/account", {}, auth(t)).body, profile)
        << "key order and text must be kept";

    const struct {
        const char* name;
        std::string body;
        Headers headers;
        long status;
    } rejected[] = {
        {"array", "[1]", auth(t), 400},
        {"string", "\"profile\"", auth(t), 400},
        {"broken JSON", "{\"coins\":", auth(t), 400},
        {"invalid UTF-8", "{\"name\":\"\xc3\x28\"}", auth(t), 400},
        {"over 64 KiB", "{\"name\":\"" + std::string(70 * 1024, 'a') + "\"}", auth(t), 413},
        {"nested 300 levels", "{\"a\":" + std::string(299, '[') + std::string(299, ']') + "}", auth(t), 400},
        {"no token", "{\"coins\":1}", {}, 401},
        {"unknown token", "{\"coins\":1}", {{"auth", "not-a-token"}}, 401},
    };
    // The profile is read again after each refusal, so a body that was refused but stored is
    // blamed on its own case.
    for (const auto& c : rejected) {
        EXPECT_EQ(call("PATCH", "v1/users/update", c.body, c.headers).status, c.status) << c.name;
        EXPECT_EQ(call("GET", "v1/users/account", {}, auth(t)).body, profile)
            << c.name << " must store nothing";
    }

    // Deep but harmless nesting is a client's business; only what could endanger the parser is refused,
    // and the refusal says why.
    const std::string deep =
        "{\"email\":\"ana@example.com\",\"a\":" + std::string(99, '[') + std::string(99, ']') + "}";
    // One object and 99 arrays make 100 levels, which is accepted; the refused body in the table
    // has 300 and the next one 301, so the limit lies between.
    EXPECT_EQ(call("PATCH", "v1/users/update", deep, auth(t)).status, 200);
    EXPECT_EQ(call("GET", "v1/users/account", {}, auth(t)).body, deep);
    const auto tooDeep = call("PATCH", "v1/users/update",
                              "{\"a\":" + std::string(300, '[') + std::string(300, ']') + "}", auth(t));
    EXPECT_EQ(tooDeep.status, 400);
    EXPECT_NE(tooDeep.body.find("nested too deeply"), std::string::npos) << tooDeep.body;

    // The profile's e-mail is the account's, whatever the upload says, and it is there once: a copy
    // that also kept the upload's own (a key given twice) would show a reader the other address.
    for (const char* upload : {
             R"({"email":"mallory@example.com","coins":1})",
             R"({"email":"mallory@example.com","coins":1,"email":"ana@example.com"})",
             R"({"email":["ana@example.com"],"coins":1})",
             R"({"coins":1})",
         }) {
        // Four ways to send another address or none: a different one, the key given twice, a value
        // that is not a text, and no key at all. Each must store the account's address and leave
        // coins as uploaded.
        ASSERT_EQ(call("PATCH", "v1/users/update", upload, auth(t)).status, 200) << upload;
        const std::string text = call("GET", "v1/users/account", {}, auth(t)).body;
        const auto stored = json::parse(text);
        EXPECT_EQ(stored["email"], "ana@example.com") << upload;
        EXPECT_EQ(stored["coins"], 1) << upload;
        // Parsing can't show a doubled key, because the parser keeps just one of the values.
        // Finding the same position from the front and from the back shows that the key is in the
        // text once.
        EXPECT_EQ(text.find("\"email\""), text.rfind("\"email\"")) << upload << " stored as " << text;
    }
}

TEST_F(Behaviour, AuthTokenLivesOneHour) {
    const Tokens t = signupAndLogin("ana@example.com");
    // The checks sit 10 seconds on either side of the 3600, enough that the real time the test
    // takes does not tip them over.
    setClockOffset(3590);
    EXPECT_EQ(call("GET", "v1/users/account", {}, auth(t)).status, 200);
    setClockOffset(3610);
    EXPECT_EQ(call("GET", "v1/users/account", {}, auth(t)).status, 401);
    EXPECT_EQ(call("GET", "v1/wristband/today", {}, auth(t)).status, 401);
}

// Works with two generations of tokens: the first is traded for the second, then offered again.
// That reuse ends the session, so the second generation, valid until then, is refused as well.
TEST_F(Behaviour, RefreshRotatesAndReuseRevokesTheSession) {
    const Tokens first = signupAndLogin("ana@example.com");
    setClockOffset(4000);  // the auth token has expired, the refresh token has not
    const auto r =
        call("GET", "v1/users/refreshToken", {}, {{"refresh", first.rauth}, {"encrypted", first.encrypted}});
    ASSERT_EQ(r.status, 200) << r.body;
    const Tokens second{r.header("auth"), r.header("rauth"), r.header("encrypted")};
    EXPECT_FALSE(second.auth.empty() || second.rauth.empty() || second.encrypted.empty());
    EXPECT_NE(second.auth, first.auth);
    EXPECT_NE(second.rauth, first.rauth);
    EXPECT_NE(second.encrypted, first.encrypted);
    EXPECT_EQ(call("GET", "v1/users/account", {}, auth(second)).status, 200);

    // The old refresh token a second time: someone holds a copy, so the whole session ends.
    EXPECT_EQ(
        call("GET", "v1/users/refreshToken", {}, {{"refresh", first.rauth}, {"encrypted", first.encrypted}})
            .status,
        401);
    // This token worked a moment ago and has not expired; only the revoked session explains the
    // 401.
    EXPECT_EQ(call("GET", "v1/users/account", {}, auth(second)).status, 401);
    EXPECT_EQ(
        call("GET", "v1/users/refreshToken", {}, {{"refresh", second.rauth}, {"encrypted", second.encrypted}})
            .status,
        401);
    // Another session of the same account is untouched.
    EXPECT_EQ(call("GET", "v1/users/account", {}, auth(login("ana@example.com"))).status, 200);
}

// The status tells two refusals apart: 401 when the refresh token itself is not accepted, 403 when
// it is but the value that came with it does not match or is absent.
TEST_F(Behaviour, RefreshRefusals) {
    const Tokens t = signupAndLogin("ana@example.com");
    const struct {
        const char* name;
        Headers headers;
        long status;
    } cases[] = {
        {"no headers", {}, 401},
        {"unknown refresh token", {{"refresh", "bogus"}, {"encrypted", t.encrypted}}, 401},
        {"auth token used as refresh token", {{"refresh", t.auth}, {"encrypted", t.encrypted}}, 401},
        {"companion of another value", {{"refresh", t.rauth}, {"encrypted", "bogus"}}, 403},
        {"companion missing", {{"refresh", t.rauth}}, 403},
    };
    for (const auto& c : cases)
        EXPECT_EQ(call("GET", "v1/users/refreshToken", {}, c.headers).status, c.status) << c.name;
    // None of the refusals used the token up.
    setClockOffset(30 * 24 * 3600 - 60);
    const auto r =
        call("GET", "v1/users/refreshToken", {}, {{"refresh", t.rauth}, {"encrypted", t.encrypted}});
    EXPECT_EQ(r.status, 200);
    // The new token was issued a minute before day 30, so on day 60 it is a minute past its own 30
    // days. The session could still go on, with its default lifetime of 90 days, so the refusal
    // comes from the token's age.
    setClockOffset(2 * 30 * 24 * 3600);
    EXPECT_EQ(call("GET", "v1/users/refreshToken", {},
                   {{"refresh", r.header("rauth")}, {"encrypted", r.header("encrypted")}})
                  .status,
              401)
        << "a refresh token expires after 30 days";
}

// Goes through a link's whole life: asked for, taken from the outbox, refused with bad input,
// used, and refused again. The order matters, since the bad posts must come before the good one to
// show that they leave the link usable.
TEST_F(Behaviour, ResetLinkSetsThePasswordOnceAndRevokesSessions) {
    const Tokens before = signupAndLogin("ana@example.com");
    EXPECT_EQ(call("POST", "v1/users/reset", R"({"email":"nobody@example.com"})").status, 404);
    EXPECT_EQ(call("POST", "v1/users/reset", R"({"email":5})").status, 400);
    ASSERT_EQ(call("POST", "v1/users/reset", R"({"email":"ana@example.com"})").status, 200);
    const std::string token = lastResetToken();
    ASSERT_FALSE(token.empty());

    const auto page = call("GET", "reset-password?token=" + token);
    EXPECT_EQ(page.status, 200);
    EXPECT_NE(page.body.find("<form"), std::string::npos);
    // no-store keeps the page, whose address holds the token, out of caches.
    EXPECT_EQ(page.header("cache-control"), "no-store");
    EXPECT_EQ(resetForm("token=" + token + "&password=short&confirm=short").status, 400);
    EXPECT_EQ(resetForm("token=" + token + "&password=nuevo-salto1&confirm=other1234").status, 400);
    EXPECT_EQ(resetForm("token=bogus&password=nuevo-salto1&confirm=nuevo-salto1").status, 404);
    ASSERT_EQ(resetForm("token=" + token + "&password=nuevo-salto1&confirm=nuevo-salto1").status, 200);

    // A new password ends the sessions opened with the old one, both the auth token and the
    // refresh token, so someone signed in elsewhere has to log in again.
    EXPECT_EQ(call("GET", "v1/users/account", {}, auth(before)).status, 401);
    EXPECT_EQ(
        call("GET", "v1/users/refreshToken", {}, {{"refresh", before.rauth}, {"encrypted", before.encrypted}})
            .status,
        401);
    EXPECT_EQ(call("POST", "v1/users/login", R"({"email":"ana@example.com","password":"saltarin42"})").status,
              404);
    login("ana@example.com", "nuevo-salto1");
    EXPECT_EQ(resetForm("token=" + token + "&password=otro-salto2&confirm=otro-salto2").status, 404)
        << "a link works once";

    ASSERT_EQ(call("POST", "v1/users/reset", R"({"email":"ana@example.com"})").status, 200);
    const std::string late = lastResetToken();
    // The clock moves after the second link was made, so the link is 3700 seconds old when the
    // otherwise valid form arrives.
    setClockOffset(3700);
    EXPECT_EQ(resetForm("token=" + late + "&password=otro-salto2&confirm=otro-salto2").status, 404)
        << "a link expires";
}

// The fake SMTP receiver of fake_smtp.py: started on a free loopback port, stopped at the end.
class FakeSmtp {
public:
    // The child writes its port number to a pipe put in place of its standard output, and the
    // constructor blocks until that arrives, so the port is known when it returns. If the pipe,
    // the fork or the start of python3 fails, port_ stays 0, which the test checks before going
    // on.
    explicit FakeSmtp(const std::string& inbox) {
        int out[2];
        if (pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            execlp("python3", "python3", PASO_FAKE_SMTP, inbox.c_str(), static_cast<char*>(nullptr));
            // Reached only if execlp failed. _exit, not exit, because the child is a copy of the
            // test process and must not run its exit handlers or flush its buffered output a
            // second time.
            _exit(127);
        }
        // The parent's write end has to go first: while it is open, read would never see the end
        // of the pipe and would hang if the child died without writing.
        close(out[1]);
        char buf[16] = {};
        // One byte is held back so that the zeroed buffer always ends in a NUL for atoi.
        const ssize_t n = read(out[0], buf, sizeof buf - 1);
        close(out[0]);
        if (n > 0) port_ = std::atoi(buf);
    }
    ~FakeSmtp() {
        // The check also guards kill: after a failed fork pid_ is -1, and kill(-1) would signal
        // every process the user may signal.
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            // Waiting collects the ended child, which would otherwise stay as a zombie until the
            // test program ends.
            waitpid(pid_, nullptr, 0);
        }
    }
    int port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

TEST_F(Behaviour, ResetMailIsSentThroughSmtpAndLeavesTheOutbox) {
    const std::string inbox = dir_.file("inbox.eml");
    FakeSmtp smtp(inbox);
    ASSERT_GT(smtp.port(), 0) << "python3 could not start the fake SMTP receiver";
    // The service is started again with mail settings. The public address is given with a slash at
    // its end, and the link looked for below has a single one, so the two parts must be joined
    // without doubling it.
    start({"--smtp-url", "smtp://127.0.0.1:" + std::to_string(smtp.port()), "--smtp-from",
           "juego@example.com", "--public-url", "https://juego.example.com/"});
    signupAndLogin("ana@example.com");
    ASSERT_EQ(call("POST", "v1/users/reset", R"({"email":"ana@example.com"})").status, 200);
    std::string mail;
    // Waits at most 100 x 50 ms, 5 seconds, for the line with a lone dot that ends a message in
    // SMTP; before that the file may hold half a mail.
    for (int i = 0; i < 100 && mail.find("\r\n.\r\n") == std::string::npos; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::ifstream in(inbox);
        mail.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    EXPECT_NE(mail.find("To: <ana@example.com>"), std::string::npos) << mail;
    // The start of an encoded word: a plain mail header holds only ASCII, so a UTF-8 subject is
    // sent as Base64.
    EXPECT_NE(mail.find("Subject: =?UTF-8?B?"), std::string::npos) << mail;
    const auto link = mail.find("https://juego.example.com/reset-password?token=");
    ASSERT_NE(link, std::string::npos) << mail;
    // The text searched for is 47 characters long: 8 for the scheme, 17 for the host, 1 slash, 14
    // for the path and 7 for "?token=". The ASSERT above keeps link from being npos here.
    const std::string token = mail.substr(link + 47, mail.find_first_of("\r\n", link) - link - 47);
    // Once sent, the link is gone from the outbox, and it works.
    for (int i = 0; i < 40 && !lastResetToken().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The receiver can have the mail before the service has removed it from the outbox, hence the
    // wait of up to 2 seconds before this check.
    EXPECT_TRUE(lastResetToken().empty());
    EXPECT_EQ(resetForm("token=" + token + "&password=nuevo-salto1&confirm=nuevo-salto1").status, 200);
}

TEST_F(Behaviour, AnUndeliveredResetMailLeavesTheOutboxWhenItsLinkExpires) {
    signupAndLogin("ana@example.com");
    ASSERT_EQ(call("POST", "v1/users/reset", R"({"email":"ana@example.com"})").status, 200);
    // The mail has to be waiting now, or its absence at the end would prove nothing. The clock
    // then passes the link's end before the restart, because the clean-up that runs at the start
    // must already find the link expired.
    ASSERT_FALSE(lastResetToken().empty());
    setClockOffset(3700);
    start({});  // the hourly clean-up also runs at start
    for (int i = 0; i < 40 && !lastResetToken().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(lastResetToken().empty()) << "a mail with a dead link stayed in the outbox";
}

TEST_F(Behaviour, TimeIsTheConfiguredZonesDateAndTime) {
    // The 30 seconds put the clock in the middle of the minute, so the test has about half a
    // minute before 23:58 turns into 23:59.
    setServerTime(kLateEvening + seconds(30));
    const auto r = call("GET", "v1/users/time");
    ASSERT_EQ(r.status, 200);
    const auto t = json::parse(r.body);
    // The first 17 characters are the date, a slash and the time up to the colon after the
    // minutes; the seconds are left out because they go on running.
    EXPECT_EQ(t["TimeMx"].get<std::string>().substr(0, 17), "2025-02-28/23:58:") << t["TimeMx"];
    EXPECT_EQ(t["TimeTzMx"], "America/Mexico_City");
    EXPECT_EQ(t["code"], 200);
    EXPECT_TRUE(t["message"].is_string());
    EXPECT_TRUE(t["description"].is_string());
}

TEST_F(Behaviour, UploadsAddUpWithinTheLocalDay) {
    // The login happens on the real clock, later than the 2025 dates set afterwards. Moving the
    // service back leaves the token far from its end, so even the two-day step further down does
    // not expire it.
    const Tokens t = signupAndLogin("ana@example.com");
    setServerTime(kLateEvening);
    EXPECT_EQ(today(t),
              json::parse(R"({"steps":0,"distance":0.0,"calories":0.0,"sleepData":{"sleepDuration":0.0,
      "deepSleep":0.0,"lightSleep":0.0,"interruptions":0,"sleepRating":0.0},"date":"2025-02-28"})"));
    const std::string night =
        R"("sleepData":{"sleepDuration":7.5,"deepSleep":2,"lightSleep":5.5,"interruptions":2,"sleepRating":4})";
    ASSERT_EQ(
        call("POST", "v1/wristband", R"({"steps":1000,"distance":0.75,"calories":40,)" + night + "}", auth(t))
            .status,
        200);
    // A band without a sleep record sends zeros; the night already stored stays.
    const std::string noNight =
        R"("sleepData":{"sleepDuration":0,"deepSleep":0,"lightSleep":0,"interruptions":0,"sleepRating":0})";
    ASSERT_EQ(call("POST", "v1/wristband", R"({"steps":500,"distance":0.25,"calories":10,)" + noNight + "}",
                   auth(t))
                  .status,
              200);
    auto d = today(t);
    EXPECT_EQ(d["steps"], 1500);
    // 0.75 and 0.25 are exact in binary, so the sum can be compared for equality.
    EXPECT_EQ(d["distance"], 1.0);
    EXPECT_EQ(d["calories"], 50.0);
    EXPECT_EQ(d["sleepData"]["sleepDuration"], 7.5);
    EXPECT_EQ(d["sleepData"]["interruptions"], 2);

    setServerTime(kLateEvening + minutes(3));  // 00:01 on 1 March, local
    EXPECT_EQ(today(t)["steps"], 0);
    EXPECT_EQ(today(t)["date"], "2025-03-01");
    ASSERT_EQ(call("POST", "v1/wristband", R"({"steps":10,"distance":0,"calories":1})", auth(t)).status, 200);

    // Two days later: the list holds one record per day, today first, so index 1 is always yesterday.
    setServerTime(kLateEvening + hours(48) + minutes(3));
    const auto r = call("GET", "v1/wristband", {}, auth(t));
    ASSERT_EQ(r.status, 200);
    const auto list = json::parse(r.body);
    // The list runs from the first upload's day to today without a gap: 28 February to 3 March
    // makes four records, with zeros for 2 and 3 March, on which nothing was uploaded.
    ASSERT_EQ(list["data"].size(), 4u) << r.body;
    const struct {
        const char* date;
        int steps;
    } expected[] = {{"2025-03-03", 0}, {"2025-03-02", 0}, {"2025-03-01", 10}, {"2025-02-28", 1500}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(list["data"][i]["date"], expected[i].date) << i;
        EXPECT_EQ(list["data"][i]["steps"], expected[i].steps) << i;
    }
    EXPECT_EQ(list["pagination"]["total"], 4);
    // Four records in pages of three leave one for page 2, the oldest.
    const auto page2 = json::parse(call("GET", "v1/wristband?page=2&perPage=3", {}, auth(t)).body);
    ASSERT_EQ(page2["data"].size(), 1u);
    EXPECT_EQ(page2["data"][0]["steps"], 1500);
    EXPECT_EQ(call("GET", "v1/wristband?perPage=abc", {}, auth(t)).status, 400);
}

// The game names the phone's calendar day, which around midnight or across time zones is not the
// service's today, and sends a key with each upload so that a retry after a lost reply counts once.
TEST_F(Behaviour, UploadsNameTheirDayAndCountOncePerKey) {
    const Tokens t = signupAndLogin("ana@example.com");
    setServerTime(kLateEvening);  // 23:58 on 28 February, local
    // Without a key the header is left out, not sent empty, so the cases with an empty key test an
    // upload that has none.
    const auto post = [&](const std::string& body, const std::string& key = {}) {
        Headers h = auth(t);
        if (!key.empty()) h.emplace_back("upload-key", key);
        return call("POST", "v1/wristband", body, h).status;
    };
    const auto day = [](int steps, const std::string& date) {
        return R"({"steps":)" + std::to_string(steps) + R"(,"distance":0.5,"calories":1,"date":")" + date +
               "\"}";
    };
    // The order matters: the two repeats of k-1 come after its first use. The accepted range
    // around 28 February runs from 30 days back, 29 January, to one day ahead, 1 March; the cases
    // just outside are 28 January and 2 March.
    const struct {
        const char* name;
        std::string body;
        std::string key;
        long status;
    } cases[] = {
        {"yesterday by the phone's calendar", day(100, "2025-02-27"), "k-1", 200},
        {"tomorrow: a phone east of the service", day(20, "2025-03-01"), "k-2", 200},
        {"the same key again changes nothing", day(100, "2025-02-27"), "k-1", 200},
        {"the same key naming another day changes nothing", day(100, "2025-02-28"), "k-1", 200},
        {"thirty days back", day(3, "2025-01-29"), "k-3", 200},
        {"thirty-one days back", day(3, "2025-01-28"), "k-4", 400},
        {"two days ahead", day(3, "2025-03-02"), "k-5", 400},
        {"no such date", day(3, "2025-02-30"), "k-6", 400},
        {"date not a text", R"({"steps":3,"distance":0,"calories":0,"date":20250228})", "k-7", 400},
        {"date in another form", day(3, "28/02/2025"), "k-8", 400},
        {"key with a space", day(3, "2025-02-28"), "bad key", 400},
        {"key too long", day(3, "2025-02-28"), std::string(129, 'a'), 400},
        {"today without a date, keyed", R"({"steps":7,"distance":0,"calories":0})", "k-9", 200},
        {"today without a date or key", R"({"steps":1,"distance":0,"calories":0})", "", 200},
        {"without a key every upload counts", R"({"steps":1,"distance":0,"calories":0})", "", 200},
    };
    for (const auto& c : cases) EXPECT_EQ(post(c.body, c.key), c.status) << c.name;

    setServerTime(kLateEvening + minutes(3));  // 00:01 on 1 March: the phone's "tomorrow" is today now
    // From 29 January to 1 March there are 32 days, and 40 a page gets them all in one reply.
    const auto list = json::parse(call("GET", "v1/wristband?perPage=40", {}, auth(t)).body);
    std::map<std::string, int> steps;
    for (const auto& d : list["data"]) steps[d["date"].get<std::string>()] = d["steps"].get<int>();
    EXPECT_EQ(steps["2025-03-01"], 20);
    // 7 + 1 + 1 from the three uploads without a date. The 100 that k-1 sent again for this day is
    // not in it, although that call was answered with 200.
    EXPECT_EQ(steps["2025-02-28"], 9);
    EXPECT_EQ(steps["2025-02-27"], 100);
    EXPECT_EQ(steps["2025-01-29"], 3);
    // Uses count and not the index operator, which would insert the day and so hide whether the
    // reply had it.
    EXPECT_EQ(steps.count("2025-01-28"), 0u);

    // A refused upload leaves its key free: once it fits, the same key is stored.
    EXPECT_EQ(post(R"({"steps":-5,"distance":0,"calories":0})", "k-10"), 400);
    EXPECT_EQ(post(R"({"steps":5,"distance":0,"calories":0})", "k-10"), 200);
    // 20 from the upload that named 1 March plus the 5 just stored.
    EXPECT_EQ(today(t)["steps"], 25);

    // Keys belong to one account: another account's upload with the same key counts for that account.
    const Tokens other = signupAndLogin("bea@example.com");
    EXPECT_EQ(call("POST", "v1/wristband", R"({"steps":4,"distance":0,"calories":0})",
                   {{"auth", other.auth}, {"upload-key", "k-10"}})
                  .status,
              200);
    EXPECT_EQ(today(other)["steps"], 4);
    EXPECT_EQ(today(t)["steps"], 25);
}

// Retries racing each other (a reply lost on the way, the game sending again while the first still
// runs) store the upload once.
TEST_F(Behaviour, RacingUploadsWithOneKeyCountOnce) {
    const Tokens t = signupAndLogin("ana@example.com");
    constexpr int kSenders = 8;
    // Holds each sender until all eight are ready, with their clients already made, so that the
    // requests really meet.
    std::latch start(kSenders);
    std::vector<std::thread> senders;
    std::atomic<int> ok{0};
    for (int i = 0; i < kSenders; ++i) {
        senders.emplace_back([&] {
            HttpClient c(server_->baseUrl());
            start.arrive_and_wait();
            for (int n = 0; n < 5; ++n) {
                // The senders count through the same five keys, key-0 to key-4, so every upload is
                // sent eight times.
                const auto r =
                    c.request("POST", "v1/wristband", R"({"steps":1000,"distance":1,"calories":2})",
                              {{"auth", t.auth}, {"upload-key", "key-" + std::to_string(n)}});
                if (r.status == 200) ++ok;
            }
        });
    }
    for (auto& s : senders) s.join();
    // All 40 requests are answered with 200, repeats included, as a sender whose first reply got
    // lost must be told that the upload is stored. Only the five keys count: 5 x 1000 steps.
    EXPECT_EQ(ok, kSenders * 5);
    EXPECT_EQ(today(t)["steps"], 5000);
}

TEST_F(Behaviour, RejectedUploadsStoreNothing) {
    const Tokens t = signupAndLogin("ana@example.com");
    // Gives the day 5 steps to compare with: on an empty day a refusal that wiped the record would
    // look the same.
    ASSERT_EQ(call("POST", "v1/wristband", R"({"steps":5,"distance":1,"calories":1})", auth(t)).status, 200);
    // Several cases are about numbers: 1.5 and 1e300 don't give a step count, and
    // 99999999999999999999 is above the unsigned 64-bit range, which ends near 1.8e19, so it can't
    // be read as an integer at all.
    const struct {
        const char* name;
        std::string body;
        long status;
    } cases[] = {
        {"negative steps", R"({"steps":-1,"distance":0,"calories":0})", 400},
        {"negative distance", R"({"steps":1,"distance":-0.5,"calories":0})", 400},
        {"steps as text", R"({"steps":"100","distance":0,"calories":0})", 400},
        {"fractional steps", R"({"steps":1.5,"distance":0,"calories":0})", 400},
        {"calories null", R"({"steps":1,"distance":0,"calories":null})", 400},
        {"steps above the cap", R"({"steps":200001,"distance":0,"calories":0})", 400},
        {"huge number", R"({"steps":1e300,"distance":0,"calories":0})", 400},
        {"huge integer", R"({"steps":99999999999999999999,"distance":0,"calories":0})", 400},
        {"missing steps", R"({"distance":0,"calories":0})", 400},
        {"sleepData not an object", R"({"steps":1,"distance":0,"calories":0,"sleepData":3})", 400},
        {"negative interruptions",
         R"({"steps":1,"distance":0,"calories":0,"sleepData":{"interruptions":-1,"sleepRating":1}})", 400},
        {"sleep rating as text", R"({"steps":1,"distance":0,"calories":0,"sleepData":{"sleepRating":"5"}})",
         400},
        {"not JSON", "steps=1", 400},
        {"SQL in a value", R"({"steps":"1; DELETE FROM wristband_days","distance":0,"calories":0})", 400},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call("POST", "v1/wristband", c.body, auth(t)).status, c.status) << c.name;
    }
    EXPECT_EQ(call("POST", "v1/wristband", R"({"steps":1,"distance":0,"calories":0})").status, 401);
    const auto d = today(t);
    EXPECT_EQ(d["steps"], 5);
    EXPECT_EQ(d["distance"], 1.0);
    EXPECT_EQ(d["sleepData"]["interruptions"], 0);
}

TEST_F(Behaviour, EveryAccountCallNeedsALiveToken) {
    const struct {
        const char* method;
        const char* path;
    } calls[] = {{"GET", "v1/users/account"}, {"PATCH", "v1/users/update"}, {"GET", "v1/wristband/today"},
                 {"GET", "v1/wristband"},     {"POST", "v1/wristband"},     {"GET", "coupons/v1/rewards"},
                 {"POST", "v1/users/logout"}, {"GET", "v1/users/export"},   {"DELETE", "v1/users/account"}};
    // "{}" is no valid body for several of these calls, the upload for one, which would answer
    // 400. Getting 401 shows that the token is looked at before the body.
    for (const auto& c : calls) {
        EXPECT_EQ(call(c.method, c.path, "{}").status, 401) << c.method << " " << c.path << " without token";
        EXPECT_EQ(call(c.method, c.path, "{}", {{"auth", "x' OR '1'='1"}}).status, 401)
            << c.method << " " << c.path;
    }
    // An unknown path is a 404 and a known path with another method a 405, and both are answered
    // without a token.
    EXPECT_EQ(call("GET", "v1/users/nothing").status, 404);
    EXPECT_EQ(call("PUT", "v1/users/account").status, 405);
    EXPECT_EQ(call("GET", "v1/users/login").status, 405);
}

TEST_F(Behaviour, NoHostileBodyGetsAServerError) {
    // Every route with every hostile body: each answer is a 4xx or a plain success, never a 5xx.
    const Tokens t = signupAndLogin("ana@example.com");
    const std::string bodies[] = {
        "",
        "null",
        "true",
        "-0",
        "1e999",
        "\"\\ud800\"",
        "{\"\":{}}",
        "{\"steps\":{\"$gt\":0},\"email\":[\"a@b.c\"],\"password\":{\"\":1}}",
        "{\"steps\":18446744073709551616,\"distance\":-1e308,\"calories\":1e308}",
        "{\"email\":\"' OR '1'='1\",\"password\":\"' OR '1'='1\",\"name\":\"\\u0000\"}",
        "{\"page\":-9223372036854775808,\"perPage\":9223372036854775807}",
        std::string(60000, '['),
        std::string(1000, '{') + std::string(1000, '}'),
        "{\"name\":\"" + std::string(50000, 'x') + "\"}",
        std::string("\x00\x01\xff{", 4),
        "token=%ZZ&password=%00%00%00%00%00%00%00%00",
    };
    // authed marks the routes that get a valid token, so that the body gets past the token check
    // and reaches the code that reads it.
    const struct {
        const char* method;
        const char* path;
        bool authed;
    } routes[] = {
        {"POST", "v1/users/signup", false},      {"POST", "v1/users/login", false},
        {"POST", "v1/users/reset", false},       {"GET", "v1/users/account", true},
        {"GET", "v1/users/refreshToken", false}, {"PATCH", "v1/users/update", true},
        {"GET", "v1/users/time", false},         {"GET", "v1/wristband/today", true},
        {"GET", "v1/wristband", true},           {"POST", "v1/wristband", true},
        {"GET", "coupons/v1/rewards", true},     {"POST", "reset-password", false},
        {"GET", "reset-password", false},
    };
    for (const auto& r : routes) {
        for (const auto& body : bodies) {
            const auto reply = call(r.method, r.path, body, r.authed ? auth(t) : Headers{});
            // Status 0 means that no reply came, as after a crash of the service. It has to be
            // ruled out on its own, because 0 would pass the check for less than 500.
            EXPECT_GT(reply.status, 0) << r.method << " " << r.path << ": no reply";
            EXPECT_LT(reply.status, 500)
                << r.method << " " << r.path << " body of " << body.size() << " bytes";
        }
    }
    EXPECT_EQ(today(t)["steps"], 0) << "none of these bodies is a valid upload";
    EXPECT_EQ(call("GET", "v1/users/account", {}, auth(t)).status, 200) << "the account still works";
}

TEST_F(Behaviour, LogsHoldNoPasswordTokenOrResetLink) {
    // The most detailed level, so that whatever the service can log is in the file when it is
    // searched.
    start({"--log-level", "trace"});
    const Tokens t = signupAndLogin("ana@example.com");
    const auto r =
        call("GET", "v1/users/refreshToken", {}, {{"refresh", t.rauth}, {"encrypted", t.encrypted}});
    call("GET", "v1/users/refreshToken", {},
         {{"refresh", t.rauth}, {"encrypted", t.encrypted}});  // reuse: logged
    call("POST", "v1/users/login", R"({"email":"ana@example.com","password":"wrongpass1"})");
    call("POST", "v1/users/reset", R"({"email":"ana@example.com"})");
    const std::string reset = lastResetToken();
    resetForm("token=" + reset + "&password=nuevo-salto1&confirm=nuevo-salto1");
    // Stopped before the log is read, so that nothing is still to be written to it.
    server_->stop();
    std::ifstream in(dir_.file("server.log"));
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(log.empty());
    for (const std::string& secret :
         {std::string("saltarin42"), std::string("wrongpass1"), std::string("nuevo-salto1"), t.auth, t.rauth,
          t.encrypted, r.header("auth"), r.header("rauth"), reset, std::string("ana@example.com")}) {
        // find reports an empty string at position 0 of any text, so an empty value would be
        // reported as found. It would also mean that an earlier call failed to give its token.
        ASSERT_FALSE(secret.empty());
        EXPECT_EQ(log.find(secret), std::string::npos) << "the log holds " << secret;
    }
}

TEST_F(Behaviour, CouponsFromTheOperatorCommandAreListedUntilTheyExpire) {
    const Tokens t = signupAndLogin("ana@example.com");
    // Puts the service on 28 February 2025, the last day of the first coupon and the day after the
    // end of the second.
    setServerTime(kLateEvening);
    std::string id;
    // The command gets the service's clock file too, so that both have the same shifted time.
    const std::vector<std::string> add{"coupons",
                                       "add",
                                       "--database",
                                       database_,
                                       "--reward-id",
                                       "7",
                                       "--title",
                                       "Helado gratis",
                                       "--total-steps",
                                       "5000",
                                       "--total",
                                       "20",
                                       "--expiration-date",
                                       "2025-02-28",
                                       "--clock-offset-file",
                                       dir_.file("clock-offset")};
    ASSERT_EQ(ServerProcess::runCommand(add, id), 0);
    // Cuts the line break after the id. With nothing but line breaks find_last_not_of gives npos,
    // npos + 1 wraps to 0, and the whole string is erased.
    id.erase(id.find_last_not_of('\n') + 1);
    EXPECT_EQ(id.size(), 24u);
    std::string out;
    ASSERT_EQ(ServerProcess::runCommand(
                  {"coupons", "add", "--database", database_, "--id", "old", "--reward-id", "1", "--title",
                   "Expired", "--total-steps", "10", "--total", "1", "--expiration-date", "2025-02-27"},
                  out),
              0);
    EXPECT_NE(ServerProcess::runCommand(
                  {"coupons", "add", "--database", database_, "--reward-id", "1", "--title", "Bad",
                   "--total-steps", "10", "--total", "1", "--expiration-date", "2025-02-30"},
                  out),
              0)
        << "an impossible date is refused";
    out.clear();
    // The operator's list shows expired coupons as well, unlike the players' list below.
    ASSERT_EQ(ServerProcess::runCommand({"coupons", "list", "--database", database_}, out), 0);
    EXPECT_NE(out.find("Helado gratis"), std::string::npos);
    EXPECT_NE(out.find("Expired"), std::string::npos);

    const auto r = call("GET", "coupons/v1/rewards", R"({"page":1,"perPage":500})", auth(t));
    ASSERT_EQ(r.status, 200) << r.body;
    const auto reply = ordered_json::parse(r.body);
    // A coupon counts through its last day: the one that ends on 28 February is still offered.
    ASSERT_EQ(reply["rewards"].size(), 1u) << "the coupon that expired yesterday is not offered";
    EXPECT_EQ(reply["rewards"][0].dump(), ordered_json({{"_id", id},
                                                        {"rewardID", 7},
                                                        {"title", "Helado gratis"},
                                                        {"totalSteps", 5000},
                                                        {"total", 20},
                                                        {"expirationDate", "2025-02-28"}})
                                              .dump());
    // The paging comes in the body of the GET. 500 a page was accepted above, so 501 is the first
    // value over the limit.
    EXPECT_EQ(call("GET", "coupons/v1/rewards", R"({"page":1,"perPage":"all"})", auth(t)).status, 400);
    EXPECT_EQ(call("GET", "coupons/v1/rewards", R"({"page":0,"perPage":5})", auth(t)).status, 400);
    EXPECT_EQ(call("GET", "coupons/v1/rewards", R"({"page":1,"perPage":501})", auth(t)).status, 400);

    ASSERT_EQ(ServerProcess::runCommand({"coupons", "remove", "--database", database_, id}, out), 0);
    EXPECT_NE(ServerProcess::runCommand({"coupons", "remove", "--database", database_, id}, out), 0);
    // No body this time, so the paging is optional. The expired coupon is still in the database,
    // yet the list is empty.
    EXPECT_TRUE(json::parse(call("GET", "coupons/v1/rewards", {}, auth(t)).body)["rewards"].empty());
}

TEST_F(Behaviour, FiftyClientsUploadingAtOnceSumExactly) {
    const Tokens t = signupAndLogin("ana@example.com");
    constexpr int kClients = 50, kUploads = 10;
    std::atomic<int> failures{0};
    std::latch go(kClients);
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&] {
            HttpClient c(server_->baseUrl());
            go.arrive_and_wait();
            for (int k = 0; k < kUploads; ++k) {
                // No upload key is sent, so each of the 500 uploads counts.
                if (c.request("POST", "v1/wristband", R"({"steps":3,"distance":0.5,"calories":0.25})",
                              auth(t))
                        .status != 200) {
                    ++failures;
                }
            }
        });
    }
    for (auto& c : clients) c.join();
    EXPECT_EQ(failures, 0);
    const auto d = today(t);
    // 3 x 500 = 1500 steps, 250 distance and 125 calories. 0.5 and 0.25 are exact in binary, so
    // the sums have no rounding error whatever the order, and an update lost between two clients
    // would show.
    EXPECT_EQ(d["steps"], 3 * kClients * kUploads);
    EXPECT_EQ(d["distance"], 0.5 * kClients * kUploads);
    EXPECT_EQ(d["calories"], 0.25 * kClients * kUploads);
}

TEST_F(Behaviour, RacingRefreshesWithOneTokenLetAtMostOneWin) {
    call("POST", "v1/users/signup", account("Ana", "ana@example.com"));
    for (int round = 0; round < 8; ++round) {
        // A new login each round, since the race uses the token up and the loser's attempt may end
        // the session.
        const Tokens t = login("ana@example.com");
        std::atomic<int> wins{0};
        std::latch go(2);
        std::vector<std::thread> racers;
        for (int i = 0; i < 2; ++i) {
            racers.emplace_back([&] {
                HttpClient c(server_->baseUrl());
                go.arrive_and_wait();
                if (c.request("GET", "v1/users/refreshToken", {},
                              {{"refresh", t.rauth}, {"encrypted", t.encrypted}})
                        .status == 200) {
                    ++wins;
                }
            });
        }
        for (auto& r : racers) r.join();
        // Two wins would mean two valid token sets grown from one refresh token. No win at all is
        // accepted too.
        EXPECT_LE(wins, 1) << "round " << round;
    }
}

TEST_F(Behaviour, TwoServersOnOneDatabaseServeTheSamePlayers) {
    // The servers keep no state of their own: any of them can take any request.
    ServerProcess other(
        {"--database", database_, "--clock-offset-file", dir_.file("clock-offset"), "--log-level", "warn"},
        dir_.file("other.log"));
    // The second server shares the database and the clock file with the first, and nothing else
    // here connects the two.
    ASSERT_TRUE(other.started());
    HttpClient b(other.baseUrl());
    ASSERT_EQ(call("POST", "v1/users/signup", account("Ana", "ana@example.com")).status, 200);
    EXPECT_EQ(b.request("POST", "v1/users/signup", account("Ana", "ana@example.com")).status, 409);
    const auto login =
        b.request("POST", "v1/users/login", R"({"email":"ana@example.com","password":"saltarin42"})");
    ASSERT_EQ(login.status, 200);
    const Tokens t{login.header("auth"), login.header("rauth"), login.header("encrypted")};
    const std::string upload = R"({"steps":2,"distance":0,"calories":0})";
    // Both servers add to the same day at the same time, 50 uploads of 2 steps each, so the total
    // must be 200 if no update overwrites another.
    std::thread viaB([&] {
        HttpClient c(other.baseUrl());
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(c.request("POST", "v1/wristband", upload, auth(t)).status, 200);
    });
    for (int i = 0; i < 50; ++i) EXPECT_EQ(call("POST", "v1/wristband", upload, auth(t)).status, 200);
    viaB.join();
    EXPECT_EQ(json::parse(b.request("GET", "v1/wristband/today", {}, auth(t)).body)["steps"], 200);

    const auto refreshed =
        call("GET", "v1/users/refreshToken", {}, {{"refresh", t.rauth}, {"encrypted", t.encrypted}});
    ASSERT_EQ(refreshed.status, 200);
    EXPECT_EQ(
        b.request("GET", "v1/users/refreshToken", {}, {{"refresh", t.rauth}, {"encrypted", t.encrypted}})
            .status,
        401)
        << "reuse is seen by the other server too";
    // The reuse was reported to the second server, but the token refused here came from the first:
    // the end of the session holds for both.
    EXPECT_EQ(call("GET", "v1/users/account", {}, {{"auth", refreshed.header("auth")}}).status, 401);
}

TEST_F(Behaviour, AuthCallsPerAddressAreRateLimited) {
    start({"--auth-limit-per-address", "3"});
    // Each sign-up has its own e-mail, so the one thing they share, and are counted by, is the
    // address they come from.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(
            call("POST", "v1/users/signup", account("Ana", "a" + std::to_string(i) + "@example.com")).status,
            200);
    }
    const auto r = call("POST", "v1/users/signup", account("Ana", "a9@example.com"));
    EXPECT_EQ(r.status, 429);
    // atoi gives 0 for an absent or non-numeric header, so this also checks that there is a number
    // in it.
    EXPECT_GT(std::atoi(r.header("retry-after").c_str()), 0);
    setClockOffset(61);
    EXPECT_EQ(call("POST", "v1/users/signup", account("Ana", "a9@example.com")).status, 200)
        << "the window reopens";
}

TEST_F(Behaviour, FailedLoginsAddAGrowingDelay) {
    // With a threshold of 2 the first failure costs nothing and the delays start at the second: 1,
    // 2, 4 seconds. In offset time the failures come at 0, 0, 2 and 5, so the last delay runs
    // until 9; a login at 5 is refused and one at 10 gets in.
    start({"--lockout-threshold", "2"});
    call("POST", "v1/users/signup", account("Ana", "ana@example.com"));
    const std::string wrong = R"({"email":"ana@example.com","password":"wrongpass"})";
    const std::string right = R"({"email":"ana@example.com","password":"saltarin42"})";
    // The clock counts whole seconds, so a one-second delay may be over by the next request: the
    // test grows the delay to four seconds, each failure after the previous delay has run out.
    EXPECT_EQ(call("POST", "v1/users/login", wrong).status, 404);
    EXPECT_EQ(call("POST", "v1/users/login", wrong).status, 404);  // 1 s
    setClockOffset(2);
    EXPECT_EQ(call("POST", "v1/users/login", wrong).status, 404);  // 2 s
    setClockOffset(5);
    EXPECT_EQ(call("POST", "v1/users/login", wrong).status, 404);  // 4 s
    const auto locked = call("POST", "v1/users/login", right);
    EXPECT_EQ(locked.status, 429) << "even the right password waits out the delay";
    EXPECT_FALSE(locked.header("retry-after").empty());
    setClockOffset(10);
    EXPECT_EQ(call("POST", "v1/users/login", right).status, 200);
    // If the old count had stayed, this failure would bring a new delay and the login after it
    // would get 429.
    EXPECT_EQ(call("POST", "v1/users/login", wrong).status, 404) << "a success clears the count";
    EXPECT_EQ(call("POST", "v1/users/login", right).status, 200);
}

TEST_F(Behaviour, SignUpRefusesWeakPasswords) {
    // Length has two measures: at least 8 characters, counted as characters, and at most 1024
    // bytes. Seven ñ take 14 bytes and are refused, while pingüino has exactly 8 characters and
    // passes. The comparisons with common passwords, the e-mail and the name ignore letter case.
    const struct {
        const char* name;
        std::string password;
        long status;
    } cases[] = {
        {"a digit run", "12345678", 400},
        {"a common word in other letter case", "Password1", 400},
        {"a common Spanish one", "contraseña", 400},
        {"the e-mail", "valentina.ruiz@example.com", 400},
        {"the e-mail's user part", "Valentina.Ruiz", 400},
        {"the name", "VALENTINA RUIZ", 400},
        {"two emoji: 8 bytes, 2 characters", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 400},
        {"7 characters in 14 bytes", "ñññññññ", 400},
        {"8 characters with accents", "pingüino", 200},
        {"1025 bytes", std::string(1025, 'k'), 400},
        {"1024 bytes", std::string(1024, 'k'), 200},
        {"a passphrase", "la rana salta alto", 200},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Each case its own e-mail; the rules about the e-mail and name use this one.
        const std::string email =
            c.status == 200 ? "v" + std::to_string(n++) + "@example.com" : "valentina.ruiz@example.com";
        // Refused cases can share one address because a refused sign-up creates no account. An
        // accepted one would take it and turn later answers into 409, so each of those gets a
        // number of its own: v0, v1 and so on.
        nlohmann::json body{{"name", "Valentina Ruiz"}, {"email", email}, {"password", c.password}};
        const auto r = call("POST", "v1/users/signup", body.dump());
        EXPECT_EQ(r.status, c.status) << c.name << ": " << r.body;
    }
    const auto common = call("POST", "v1/users/signup", account("Ana", "x@example.com", "12345678"));
    EXPECT_NE(common.body.find("too common"), std::string::npos) << common.body;
}

TEST_F(Behaviour, ResetFormAppliesThePasswordRulesAndAlwaysWantsItsConfirmation) {
    const std::string email = "valentina.ruiz@example.com";
    call("POST", "v1/users/signup", account("Valentina Ruiz", email));
    ASSERT_EQ(call("POST", "v1/users/reset", R"({"email":"valentina.ruiz@example.com"})").status, 200);
    const std::string token = lastResetToken();
    const struct {
        const char* name;
        // %40 is the at sign in form encoding; the password must be decoded before it is compared
        // with the e-mail, or the rule would not match.
        std::string fields;
        const char* notice;
    } refused[] = {
        {"no confirmation field", "&password=nuevo-salto1", "no coinciden"},
        {"a common password", "&password=qwerty123&confirm=qwerty123", "fácil de adivinar"},
        {"the e-mail", "&password=valentina.ruiz%40example.com&confirm=valentina.ruiz%40example.com",
         "correo ni tu nombre"},
        {"seven characters", "&password=abcdefg&confirm=abcdefg", "8 caracteres"},
    };
    // Each refusal has to give its own reason on the page, in Spanish, so the check looks for a
    // piece of that text and not just for the 400.
    for (const auto& c : refused) {
        const auto r = resetForm("token=" + token + c.fields);
        EXPECT_EQ(r.status, 400) << c.name;
        EXPECT_NE(r.body.find(c.notice), std::string::npos) << c.name << ": " << r.body;
    }
    EXPECT_EQ(resetForm("token=" + token + "&password=nuevo-salto1&confirm=nuevo-salto1").status, 200)
        << "the refusals did not use the link up";
}

TEST_F(Behaviour, FailedLoginsLockOnlyTheirAddressAndAreForgottenAfterAQuietDay) {
    start({"--lockout-threshold", "1"});
    call("POST", "v1/users/signup", account("Ana", "ana@example.com"));
    // A second client that calls from another loopback address, so the service sees two different
    // callers.
    HttpClient other(server_->baseUrl(), "127.0.0.2");
    const auto attempt = [&](HttpClient& c, const std::string& email, const std::string& password) {
        return c
            .request("POST", "v1/users/login",
                     nlohmann::json{{"email", email}, {"password", password}}.dump())
            .status;
    };
    // From the first failure on each further one waits 1, 2, 4 s; the clock counts whole seconds, so
    // each failure comes after the previous delay has run out. An unknown e-mail is locked the same way.
    for (const std::string email : {"ana@example.com", "nobody@example.com"}) {
        // The round before left the clock at 5; each e-mail starts from 0 again.
        setClockOffset(0);
        std::vector<long> statuses;
        statuses.push_back(attempt(*client_, email, "wrongpass"));  // 1 s
        setClockOffset(2);
        statuses.push_back(attempt(*client_, email, "wrongpass"));  // 2 s
        setClockOffset(5);
        statuses.push_back(attempt(*client_, email, "wrongpass"));  // 4 s
        statuses.push_back(attempt(*client_, email, "saltarin42"));
        // The third failure, at 5, delays until 9, so the right password sent at 5 gets 429. For
        // the unknown e-mail the list is the same, so the lock does not tell whether an account
        // exists.
        EXPECT_EQ(statuses, (std::vector<long>{404, 404, 404, 429})) << email;
    }
    // Same account, same moment: the lock belongs to the pair of account and calling address, not
    // to the account alone.
    EXPECT_EQ(attempt(other, "ana@example.com", "saltarin42"), 200)
        << "the right password from an address that never failed";

    // A quiet day clears the count: the next failure starts again at the first, which delays 1 s, not 8.
    setClockOffset(5 + 24 * 3600);
    // The login 2 seconds after this failure tells the two counts apart: it is past a delay of 1
    // second but inside one of 8.
    EXPECT_EQ(attempt(*client_, "ana@example.com", "wrongpass"), 404);
    setClockOffset(5 + 24 * 3600 + 2);
    EXPECT_EQ(attempt(*client_, "ana@example.com", "saltarin42"), 200);
}

TEST_F(Behaviour, AnAccountUnderAttackStillLetsInAnAddressThatNeverFailed) {
    // Behind a trusted proxy each request names its client; failures from three addresses use up the
    // account's failures for the minute.
    start({"--trusted-proxy", "127.0.0.1", "--auth-limit-per-account", "3"});
    call("POST", "v1/users/signup", account("Ana", "ana@example.com"));
    // Plays a client behind the proxy. The service goes by the X-Forwarded-For header because the
    // caller, the test itself, is the proxy named at the start.
    const auto from = [&](const std::string& address, const std::string& password) {
        return call("POST", "v1/users/login",
                    R"({"email":"ana@example.com","password":")" + password + R"("})",
                    {{"X-Forwarded-For", address}})
            .status;
    };
    for (const std::string address : {"10.0.0.1", "10.0.0.2", "10.0.0.3"})
        EXPECT_EQ(from(address, "wrongpass"), 404);
    // The account's three failures are used up, so this address is refused even with the right
    // password; one that has no failure on record gets past the limit.
    EXPECT_EQ(from("10.0.0.1", "saltarin42"), 429) << "an address that failed waits for the minute";
    EXPECT_EQ(from("10.0.0.9", "saltarin42"), 200) << "the owner's clean address gets in";
    setClockOffset(61);
    EXPECT_EQ(from("10.0.0.1", "saltarin42"), 200);
}

TEST_F(Behaviour, LogoutEndsTheSession) {
    const Tokens t = signupAndLogin("ana@example.com");
    // A second login is a second session, kept to show that logging out ends one session and not
    // the account's other ones.
    const Tokens other = login("ana@example.com");
    EXPECT_EQ(call("POST", "v1/users/logout").status, 401);
    EXPECT_EQ(call("POST", "v1/users/logout", {}, {{"auth", "bogus"}}).status, 401);
    ASSERT_EQ(call("POST", "v1/users/logout", {}, auth(t)).status, 200);
    EXPECT_EQ(call("GET", "v1/users/account", {}, auth(t)).status, 401);
    // The refresh token must end with the session; otherwise it would bring a new auth token after
    // the logout.
    EXPECT_EQ(
        call("GET", "v1/users/refreshToken", {}, {{"refresh", t.rauth}, {"encrypted", t.encrypted}}).status,
        401);
    EXPECT_EQ(call("POST", "v1/users/logout", {}, auth(t)).status, 401) << "a second logout";
    EXPECT_EQ(call("GET", "v1/users/account", {}, auth(other)).status, 200) << "another session stays";
}

TEST_F(Behaviour, RefreshesNeverCarryASessionPastItsLifetime) {
    const struct {
        const char* name;
        std::vector<std::string> flags;
        std::int64_t step;      // seconds between refreshes
        std::int64_t lifetime;  // the session's end, from its login
    } cases[] = {
        {"the 90-day default, refreshed every 29 days", {}, 29 * 24 * 3600, 90 * 24 * 3600},
        {"a short setting", {"--session-lifetime", "5000"}, 3000, 5000},
    };
    for (const auto& c : cases) {
        start(c.flags);
        // The case before left the clock at its session's end; the sign-up has to start from 0 for
        // the times below to count from the login.
        setClockOffset(0);
        Tokens t = signupAndLogin(std::string("ana-") + std::to_string(c.lifetime) + "@example.com");
        std::int64_t at = 0;
        // Refreshes as long as the next step stays inside the lifetime: on days 29, 58 and 87 in
        // the first case, and once at 3000 seconds in the second. A step of 29 days stays below
        // the 30 a refresh token lives.
        while (at + c.step < c.lifetime) {
            at += c.step;
            setClockOffset(at);
            const auto r =
                call("GET", "v1/users/refreshToken", {}, {{"refresh", t.rauth}, {"encrypted", t.encrypted}});
            ASSERT_EQ(r.status, 200) << c.name << " at " << at;
            t = Tokens{r.header("auth"), r.header("rauth"), r.header("encrypted")};
        }
        // A minute before the end, as the test itself takes real seconds that the clock adds.
        setClockOffset(c.lifetime - 60);
        // The session is alive in both cases, but an auth token lives one hour. In the first case
        // the last one dates from day 87 and has long expired (401); in the second it is 4940 -
        // 3000 = 1940 seconds old and works (200).
        EXPECT_EQ(call("GET", "v1/users/account", {}, auth(t)).status, c.step < 3600 ? 200 : 401) << c.name;
        setClockOffset(c.lifetime);
        // In the second case the token is now 2000 seconds old, within its hour, so it is the
        // session's end that stops it.
        EXPECT_EQ(call("GET", "v1/users/account", {}, auth(t)).status, 401) << c.name;
        // The last refresh token is 3 days old in the first case and has most of its 30 days left,
        // so again the session decides.
        EXPECT_EQ(call("GET", "v1/users/refreshToken", {}, {{"refresh", t.rauth}, {"encrypted", t.encrypted}})
                      .status,
                  401)
            << c.name << ": a refresh past the session's end";
        EXPECT_EQ(call("GET", "v1/users/account", {},
                       auth(login(std::string("ana-") + std::to_string(c.lifetime) + "@example.com")))
                      .status,
                  200)
            << c.name << ": a new login starts a new session";
    }
}

TEST_F(Behaviour, ADaysStepsAreCapped) {
    const Tokens t = signupAndLogin("ana@example.com");
    setServerTime(kLateEvening);
    const auto upload = [&](int steps) {
        return call("POST", "v1/wristband",
                    R"({"steps":)" + std::to_string(steps) + R"(,"distance":0,"calories":0})", auth(t));
    };
    EXPECT_EQ(upload(60000).status, 200);
    // Each upload alone is below the day's 100000, but two of them would make 120000; the cap is
    // on the sum.
    const auto over = upload(60000);
    EXPECT_EQ(over.status, 400);
    EXPECT_NE(over.body.find("100000"), std::string::npos) << over.body;
    EXPECT_EQ(today(t)["steps"], 60000) << "a refused upload adds nothing";
    EXPECT_EQ(upload(40000).status, 200) << "up to the cap exactly";
    EXPECT_EQ(upload(1).status, 400);
    setServerTime(kLateEvening + minutes(3));  // the next local day
    EXPECT_EQ(upload(60000).status, 200);
    // The day already holds 60000 steps, so under a cap of 1000 nothing more fits.
    start({"--max-day-steps", "1000"});
    EXPECT_EQ(upload(1000).status, 400) << "the setting lowers the cap";
}

}  // namespace
}  // namespace paso::server::test
