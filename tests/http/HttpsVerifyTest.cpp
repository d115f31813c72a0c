/*
 * Runs the HTTP client against a real TLS server in a child process and checks that a certificate
 * signed by nobody but itself ends the request as a network error. The test makes a throwaway key
 * and certificate, picks a free port, forks into openssl and steps an engine until the requester's
 * routine stores a reply. All attempts share one deadline, and the server is stopped before the
 * result is judged.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "../platform/TempFolder.h"
#include "LoopbackServer.h"
#include "platform/Engine.h"
#include "platform/http/HttpClient.h"

namespace {

using paso::HttpClient;
using paso::HttpMethod;
using paso::HttpReply;
using paso::HttpRequest;
using paso::Routine;

class Requester : public paso::Component {
public:
    std::optional<HttpReply> reply;
    Routine Fetch(HttpClient* http, HttpRequest request) { reply = co_await http->Send(std::move(request)); }
};

// A TLS server with a self-signed certificate (openssl s_server) must be refused: the client
// verifies peers, so a man in the middle cannot read the tokens.
TEST(HttpsVerifyTest, SelfSignedServerIsRefused) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) GTEST_SKIP() << "openssl is not installed";
    paso::test::TempFolder folder;
    const std::string cert = (folder.Path() / "cert.pem").string();
    const std::string key = (folder.Path() / "key.pem").string();
    const std::string make =
        "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 -keyout '" + key + "' -out '" +
        cert + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(make.c_str()), 0);

    int port = 0;
    {
        // The probe only borrows a free port: its destructor closes the listener at the end of
        // this block, so openssl can bind the same number.
        paso::test::LoopbackServer probe([](const paso::test::ReceivedRequest&) { return std::nullopt; });
        port = probe.port();
    }
    const pid_t server = ::fork();
    // The child becomes openssl; if exec fails it leaves through _exit, so it neither runs the
    // parent's exit handlers nor carries on with the test.
    if (server == 0) {
        const std::string accept = "127.0.0.1:" + std::to_string(port);
        ::execlp("openssl", "openssl", "s_server", "-quiet", "-www", "-accept", accept.c_str(), "-cert",
                 cert.c_str(), "-key", key.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }

    paso::Engine engine;
    HttpClient& http = engine.AddSystem(std::make_unique<HttpClient>());
    auto& requester = engine.CreateObject("requester").AddComponent<Requester>();
    engine.Step();
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/";
    // The server needs a moment to listen; a refused connection is retried until it does.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::optional<HttpReply> reply;
    while (std::chrono::steady_clock::now() < deadline) {
        requester.reply.reset();
        requester.StartRoutine(requester.Fetch(&http, {HttpMethod::Get, url, {}, "", ""}));
        while (!requester.reply && std::chrono::steady_clock::now() < deadline) {
            engine.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        reply = requester.reply;
        // Leaving out the first letter matches both "Connect" and "connect"; a different error, or
        // no reply by the deadline, ends the retries.
        if (!reply || reply->error.find("onnect") == std::string::npos) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);

    // Checked only after the child is killed and reaped, because a failed ASSERT returns at once
    // and would leave the server running.
    ASSERT_TRUE(reply);
    EXPECT_TRUE(reply->networkError);
    EXPECT_EQ(reply->status, 0);
    EXPECT_NE(reply->error.find("certificate"), std::string::npos) << reply->error;
}

}  // namespace
