#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "LoopbackServer.h"
#include "platform/Engine.h"
#include "platform/http/HttpClient.h"

namespace {

using paso::Component;
using paso::Engine;
using paso::HttpClient;
using paso::HttpMethod;
using paso::HttpReply;
using paso::HttpRequest;
using paso::HttpSettings;
using paso::Routine;
using paso::test::LoopbackServer;
using paso::test::ReceivedRequest;

class Requester : public Component {
public:
    std::optional<HttpReply> reply;
    Routine Fetch(HttpClient* http, HttpRequest request) { reply = co_await http->Send(std::move(request)); }
};

struct Rig {
    explicit Rig(HttpSettings settings = {})
        : http(engine.AddSystem(std::make_unique<HttpClient>(settings))) {
        requester = &engine.CreateObject("requester").AddComponent<Requester>();
        engine.Step();
    }
    // Frames until the reply is in or the real-time limit passes.
    bool Run(HttpRequest request, std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        requester->reply.reset();
        requester->StartRoutine(requester->Fetch(&http, std::move(request)));
        return StepUntil([&] { return requester->reply.has_value(); }, limit);
    }
    template <class F>
    bool StepUntil(F done, std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    Engine engine;
    HttpClient& http;
    Requester* requester = nullptr;
};

std::optional<std::string> Ok(const ReceivedRequest&) { return LoopbackServer::Reply(200, "ok"); }

// Guards the request line, the body and its labelling for every method the game uses, including a
// GET that carries a body (the coupon list) and a body large enough that curl would otherwise stop
// to wait for "100 Continue".
TEST(HttpClientTest, SendsMethodBodyAndHeadersAsGiven) {
    const std::string large(1536 * 1024, 'x');
    struct Case {
        const char* name;
        HttpMethod method;
        std::string body;
        std::string contentType;
        const char* wireMethod;
    } cases[] = {
        {"get", HttpMethod::Get, "", "", "GET"},
        {"post json", HttpMethod::Post, R"({"email":"a@b.c"})", "application/json", "POST"},
        {"post empty", HttpMethod::Post, "", "", "POST"},
        {"patch json", HttpMethod::Patch, R"({"coins":5})", "application/json", "PATCH"},
        {"get with body", HttpMethod::Get, R"({"page":1})", "application/json", "GET"},
        {"large body", HttpMethod::Post, large, "text/plain", "POST"},
    };
    LoopbackServer server(Ok);
    Rig rig;
    for (const Case& c : cases) {
        HttpRequest request{c.method, server.Url("/v1/users/update?x=1"), {}, c.body, c.contentType};
        request.Header("auth", "token-1").Header("Refresh", "");
        ASSERT_TRUE(rig.Run(request)) << c.name;
        ASSERT_TRUE(rig.requester->reply->Succeeded()) << c.name << ": " << rig.requester->reply->error;
        const ReceivedRequest got = server.Requests().back();
        EXPECT_EQ(got.method, c.wireMethod) << c.name;
        EXPECT_EQ(got.target, "/v1/users/update?x=1") << c.name;
        EXPECT_EQ(got.body, c.body) << c.name;
        EXPECT_EQ(got.Header("auth"), "token-1") << c.name;
        EXPECT_EQ(got.Header("refresh"), "") << c.name << ": an empty header value is still sent";
        EXPECT_EQ(got.Header("expect"), std::nullopt) << c.name;
        if (c.contentType.empty()) {
            EXPECT_EQ(got.Header("content-type"), std::nullopt) << c.name << ": no form label on a bare body";
        } else {
            EXPECT_EQ(got.Header("content-type"), c.contentType) << c.name;
        }
    }
}

TEST(HttpClientTest, ReplyCarriesStatusHeadersAndBodyWithErrorFlags) {
    struct Case {
        int status;
        bool httpError;
    } cases[] = {{200, false}, {201, false}, {302, false}, {399, false}, {400, true},
                 {401, true},  {403, true},  {404, true},  {500, true}};
    for (const Case& c : cases) {
        LoopbackServer server([&](const ReceivedRequest&) {
            return LoopbackServer::Reply(c.status, "body-" + std::to_string(c.status),
                                         "Auth: a1\r\nRAUTH: r1\r\nencrypted:  e1 \r\nAuth: second\r\n");
        });
        Rig rig;
        ASSERT_TRUE(rig.Run({HttpMethod::Get, server.Url(), {}, "", ""})) << c.status;
        const HttpReply& reply = *rig.requester->reply;
        EXPECT_EQ(reply.status, c.status);
        EXPECT_FALSE(reply.networkError) << c.status;
        EXPECT_EQ(reply.httpError, c.httpError) << c.status;
        EXPECT_EQ(reply.error.empty(), !c.httpError) << c.status;
        EXPECT_EQ(reply.body, "body-" + std::to_string(c.status));
        // Header names match whatever their case; values lose surrounding blanks; the first wins.
        EXPECT_EQ(reply.headers.at("auth"), "a1") << c.status;
        EXPECT_EQ(reply.headers.at("rauth"), "r1") << c.status;
        EXPECT_EQ(reply.headers.at("Encrypted"), "e1") << c.status;
    }
}

int FreePort() {
    LoopbackServer probe(Ok);
    return probe.port();  // closed again when the probe goes
}

// A server that is not there, one that never answers and an address that is no web address all
// end with status 0 and the network-error flag, never with a routine waiting for ever.
TEST(HttpClientTest, FailuresComeBackAsNetworkErrors) {
    const std::string refused = "http://127.0.0.1:" + std::to_string(FreePort()) + "/v1/users/account";
    LoopbackServer silent([](const ReceivedRequest&) { return std::nullopt; });
    struct Case {
        const char* name;
        std::string url;
    } cases[] = {
        {"refused", refused},
        {"no reply within the total limit", silent.Url("/slow")},
        {"bare path", "users/login"},
        {"other protocol", "file:///etc/passwd"},
    };
    HttpSettings settings;
    settings.connectTimeoutSeconds = 1;
    settings.totalTimeoutSeconds = 1;
    Rig rig(settings);
    for (const Case& c : cases) {
        ASSERT_TRUE(rig.Run({HttpMethod::Get, c.url, {}, "", ""}, std::chrono::seconds(4))) << c.name;
        const HttpReply& reply = *rig.requester->reply;
        EXPECT_EQ(reply.status, 0) << c.name;
        EXPECT_TRUE(reply.networkError) << c.name;
        EXPECT_FALSE(reply.httpError) << c.name;
        EXPECT_FALSE(reply.error.empty()) << c.name;
        EXPECT_EQ(rig.http.InFlight(), 0u) << c.name;
    }
}

// A stopped routine must not leave its transfer running inside curl (it would keep the
// connection and call back into freed memory).
TEST(HttpClientTest, AbandonedRequestLeavesTheClient) {
    LoopbackServer silent([](const ReceivedRequest&) { return std::nullopt; });
    Rig rig;
    rig.requester->StartRoutine(rig.requester->Fetch(&rig.http, {HttpMethod::Get, silent.Url(), {}, "", ""}));
    ASSERT_TRUE(rig.StepUntil([&] { return !silent.Requests().empty(); }, std::chrono::seconds(5)));
    EXPECT_EQ(rig.http.InFlight(), 1u);

    rig.engine.Destroy(rig.requester->gameObject());
    rig.engine.Step();
    EXPECT_EQ(rig.http.InFlight(), 0u);
    ASSERT_TRUE(rig.StepUntil([&] { return silent.ClosedByClient() == 1; }, std::chrono::seconds(5)))
        << "the connection stays open";
}

// Several requests run side by side: a slow one does not hold up a quick one.
TEST(HttpClientTest, RequestsRunSideBySide) {
    LoopbackServer server([](const ReceivedRequest& r) -> std::optional<std::string> {
        if (r.target == "/slow") return std::nullopt;
        return LoopbackServer::Reply(200, "quick");
    });
    Rig rig;
    auto& slow = rig.engine.CreateObject("slow").AddComponent<Requester>();
    rig.engine.Step();
    slow.StartRoutine(slow.Fetch(&rig.http, {HttpMethod::Get, server.Url("/slow"), {}, "", ""}));
    ASSERT_TRUE(rig.Run({HttpMethod::Get, server.Url("/quick"), {}, "", ""}));
    EXPECT_EQ(rig.requester->reply->body, "quick");
    EXPECT_FALSE(slow.reply.has_value());
    EXPECT_EQ(rig.http.InFlight(), 1u);
}

// A hostile server: answers every request with the given head, then sends body bytes (chunked when
// the head says so) until the client hangs up or a gibibyte has gone, and counts what it sent.
class FloodingServer {
public:
    explicit FloodingServer(std::string head) : head_(std::move(head)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 4);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~FloodingServer() {
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/v1/users/account"; }
    std::size_t sent() const { return sent_; }

private:
    void Serve() {
        const int fd = ::accept(listener_, nullptr, nullptr);
        if (fd < 0) return;
        char request[4096];
        ::recv(fd, request, sizeof request, 0);
        const bool chunked = head_.find("chunked") != std::string::npos;
        std::string piece(64 * 1024, 'x');
        if (chunked) piece = "10000\r\n" + piece + "\r\n";
        bool ok = ::send(fd, head_.data(), head_.size(), MSG_NOSIGNAL) > 0;
        while (ok && sent_ < (std::size_t{1} << 30)) {
            const ssize_t n = ::send(fd, piece.data(), piece.size(), MSG_NOSIGNAL);
            ok = n > 0;
            if (ok) sent_ += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }

    std::string head_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<std::size_t> sent_{0};
    std::thread thread_;
};

// A reply body past the limit stops the transfer, whether its length is declared, chunked or open
// ended: a hostile backend once took the game to 1.9 GiB of memory with one endless reply.
TEST(HttpClientTest, RepliesPastTheSizeLimitAreStopped) {
    const struct {
        const char* name;
        std::string head;
    } cases[] = {
        {"declared length", "HTTP/1.1 200 OK\r\nContent-Length: 1073741824\r\n\r\n"},
        {"chunked", "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"},
        {"until the connection closes", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n"},
        {"an error status", "HTTP/1.1 500 Oops\r\nConnection: close\r\n\r\n"},
    };
    HttpSettings settings;
    settings.maxReplyBytes = 256 * 1024;
    Rig rig(settings);
    for (const auto& c : cases) {
        FloodingServer server(c.head);
        ASSERT_TRUE(rig.Run({HttpMethod::Get, server.Url(), {}, "", ""}, std::chrono::seconds(10))) << c.name;
        const HttpReply& reply = *rig.requester->reply;
        EXPECT_TRUE(reply.networkError) << c.name;
        EXPECT_TRUE(reply.body.empty()) << c.name;
        EXPECT_NE(reply.error.find("larger than 262144 bytes"), std::string::npos)
            << c.name << ": " << reply.error;
        // The sender stops once the client hangs up; what it got out is the limit plus socket buffers.
        EXPECT_LT(server.sent(), std::size_t{64} << 20) << c.name;
    }
}

TEST(HttpClientTest, RepliesWithinTheLimitArriveWhole) {
    HttpSettings settings;
    settings.maxReplyBytes = 4096;
    Rig rig(settings);
    const std::string body(4096, 'p');
    LoopbackServer server([&](const ReceivedRequest&) { return LoopbackServer::Reply(200, body); });
    ASSERT_TRUE(rig.Run({HttpMethod::Get, server.Url(), {}, "", ""}));
    EXPECT_TRUE(rig.requester->reply->Succeeded()) << rig.requester->reply->error;
    EXPECT_EQ(rig.requester->reply->body, body);

    // A request may ask for a tighter limit of its own.
    HttpRequest tight{HttpMethod::Get, server.Url(), {}, "", ""};
    tight.maxReplyBytes = 1024;
    ASSERT_TRUE(rig.Run(tight));
    EXPECT_TRUE(rig.requester->reply->networkError);
    EXPECT_NE(rig.requester->reply->error.find("larger than 1024 bytes"), std::string::npos);
}

TEST(HttpClientTest, ABodyExcerptIsShortAndPrintable) {
    HttpReply reply;
    reply.body = "line\none\x1b[2J" + std::string(1000, 'z');
    const std::string excerpt = reply.BodyExcerpt(20);
    EXPECT_EQ(excerpt, "line one [2Jzzzzzzzz... (1012 bytes)");
    reply.body = "short";
    EXPECT_EQ(reply.BodyExcerpt(20), "short");
}

}  // namespace
