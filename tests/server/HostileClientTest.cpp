// Clients that try to hold or overload the service: slow senders, huge requests, many connections.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "RawConnection.h"
#include "ServerFixture.h"

namespace paso::server::test {
namespace {

class HostileClients : public ServerFixture {
protected:
    // Tries a fresh connection every 20 ms until one is served, for a place the server frees once it
    // has seen a client go, which it notices in its own time; false after `timeoutMs`.
    bool servedWithin(int timeoutMs) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        do {
            RawConnection c(server_->port());
            bool closed = false;
            if (c.send("GET /v1/users/time HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n") &&
                c.receive(1000, closed).rfind("HTTP/1.1 200", 0) == 0)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        return false;
    }
};

TEST_F(HostileClients, OversizedRequestsAreRefusedBeforeTheyAreRead) {
    const auto login = [&] {
        call("POST", "v1/users/signup", account("Ana", "ana@example.com"));
        return ServerFixture::login("ana@example.com");
    }();
    // A body past the limit: 413, and the profile stays unset.
    const auto big = call("PATCH", "v1/users/update", "{\"a\":\"" + std::string(1 << 20, 'x') + "\"}",
                          {{"auth", login.auth}});
    EXPECT_EQ(big.status, 413);
    EXPECT_EQ(call("GET", "v1/users/account", {}, {{"auth", login.auth}}).status, 200);

    // A declared length alone is enough: the reply comes without the body ever being sent.
    RawConnection c(server_->port());
    ASSERT_TRUE(c.send("POST /v1/wristband HTTP/1.1\r\nHost: x\r\nContent-Length: 100000000\r\n\r\n"));
    bool closed = false;
    const std::string reply = c.receive(2000, closed);
    EXPECT_EQ(reply.rfind("HTTP/1.1 413", 0), 0u) << reply;

    RawConnection h(server_->port());
    ASSERT_TRUE(h.send("GET /v1/users/time HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(64 * 1024, 'a') +
                       "\r\n\r\n"));
    EXPECT_EQ(h.receive(2000, closed).rfind("HTTP/1.1 431", 0), 0u);

    RawConnection g(server_->port());
    ASSERT_TRUE(g.send("NOT HTTP AT ALL\r\n\r\n"));
    EXPECT_EQ(g.receive(2000, closed).rfind("HTTP/1.1 400", 0), 0u);
}

TEST_F(HostileClients, OversizedTrailersAreRefusedAndTheServiceGoesOn) {
    // A chunked body's trailer fields count against the header limit. A 64 KiB trailer field once threw
    // out of the parser and ended the process.
    const std::size_t sizes[] = {8 * 1024 + 1, 65534, 65535, 1 << 20};
    for (const std::size_t size : sizes) {
        RawConnection c(server_->port());
        c.send("GET /x HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n0\r\nX: " +
               std::string(size, 't') + "\r\n\r\n");
        bool closed = false;
        const std::string reply = c.receive(3000, closed);
        EXPECT_EQ(reply.rfind("HTTP/1.1 431", 0), 0u)
            << "trailer of " << size << " bytes: " << reply.substr(0, 40);
        EXPECT_EQ(call("GET", "v1/users/time").status, 200) << "after a trailer of " << size << " bytes";
    }
    // A small trailer is still fine.
    RawConnection small(server_->port());
    small.send(
        "POST /v1/users/login HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
        "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\nX-Note: t\r\n\r\n");
    bool closed = false;
    const std::string reply = small.receive(3000, closed);
    EXPECT_EQ(reply.rfind("HTTP/1.1 400", 0), 0u) << reply.substr(0, 40);
}

TEST_F(HostileClients, ALastChunkTrickledByteByByteIsAnswered) {
    // The parser once asserted on a last chunk that arrived in pieces of under five bytes, which ended a
    // debug build of the server.
    RawConnection c(server_->port());
    ASSERT_TRUE(c.send("POST /v1/wristband HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n"));
    for (const char* piece : {"0", "\r", "\n", "X", ":", " ", "t", "\r\n\r\n"}) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        c.send(piece);
    }
    bool closed = false;
    EXPECT_EQ(c.receive(3000, closed).rfind("HTTP/1.1 401", 0), 0u);
    EXPECT_EQ(call("GET", "v1/users/time").status, 200);
}

TEST_F(HostileClients, OneAddressCannotTakeEveryConnection) {
    start({"--max-connections-per-address", "8"});
    const std::string request = "GET /v1/users/time HTTP/1.1\r\nHost: x\r\n\r\n";
    const auto served = [&](RawConnection& c) {
        bool closed = false;
        return c.send(request) && c.receive(2000, closed).rfind("HTTP/1.1 200", 0) == 0;
    };
    // The fixture's client holds no connection yet; eight idle ones fill 127.0.0.1's share. The server
    // takes connections in the order they came, so the ninth meets a full share.
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 8; ++i) idle.push_back(std::make_unique<RawConnection>(server_->port()));
    RawConnection refused(server_->port());
    bool closed = false;
    refused.receive(1000, closed);
    EXPECT_TRUE(closed) << "a ninth connection from 127.0.0.1 was kept open";
    RawConnection other(server_->port(), "127.0.0.2");
    ASSERT_TRUE(other.connected());
    EXPECT_TRUE(served(other)) << "127.0.0.2 was refused because of 127.0.0.1's connections";
    idle.pop_back();
    EXPECT_TRUE(servedWithin(10000)) << "a closed connection gives its place back";
}

TEST_F(HostileClients, SlowSendersCannotHoldTheService) {
    start({"--io-threads", "2", "--read-timeout", "2"});

    // Twice as many trickling clients as I/O threads, each sending one header byte every 50 ms.
    constexpr int kSlow = 4;
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < kSlow; ++i) {
        slow.push_back(std::make_unique<RawConnection>(server_->port()));
        ASSERT_TRUE(slow.back()->send("GET /v1/users/time HTTP/1.1\r\nHost: x\r\n"));
    }
    std::atomic<bool> stop{false};
    std::thread trickle([&] {
        while (!stop) {
            for (auto& s : slow) s->send("X");
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    });
    // Another client's requests are all served while they trickle, each well inside the read
    // deadline that a held I/O thread would make it wait.
    for (int i = 0; i < 60; ++i) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(call("GET", "v1/users/time").status, 200) << "request " << i << " with slow clients";
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "request " << i;
    }

    // The read deadline closes them although they never stop sending.
    for (auto& s : slow) {
        bool closed = false;
        s->receive(10000, closed);
        EXPECT_TRUE(closed) << "a trickling client outlived the read deadline";
    }
    stop = true;
    trickle.join();
}

TEST_F(HostileClients, MoreConnectionsThanIoThreadsAreAllServed) {
    start({"--io-threads", "2"});
    // Idle connections that never send anything...
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 64; ++i) idle.push_back(std::make_unique<RawConnection>(server_->port()));
    // ...and 32 busy keep-alive clients at the same time.
    std::atomic<int> ok{0};
    std::vector<std::thread> busy;
    for (int i = 0; i < 32; ++i) {
        busy.emplace_back([&] {
            HttpClient c(server_->baseUrl());
            for (int k = 0; k < 20; ++k) ok += c.request("GET", "v1/users/time").status == 200;
        });
    }
    for (auto& t : busy) t.join();
    EXPECT_EQ(ok, 32 * 20);
}

TEST_F(HostileClients, ConnectionsPastTheLimitAreClosedAtOnce) {
    start({"--max-connections", "2"});
    // Taken in the order they came: the third meets the limit.
    auto first = std::make_unique<RawConnection>(server_->port());
    auto second = std::make_unique<RawConnection>(server_->port());
    RawConnection third(server_->port());
    bool closed = false;
    third.receive(2000, closed);
    EXPECT_TRUE(closed) << "a third connection was kept open";
    first.reset();
    second.reset();
    EXPECT_TRUE(servedWithin(10000)) << "closed connections free their places";
}

TEST_F(HostileClients, ALoginBurstQueuesOnItsOwnLane) {
    start({"--hash-threads", "1", "--hash-queue-limit", "4"});
    call("POST", "v1/users/signup", account("Ana", "ana@example.com"));
    std::atomic<int> ok{0}, busy{0}, other{0};
    std::vector<std::thread> burst;
    for (int i = 0; i < 16; ++i) {
        burst.emplace_back([&] {
            HttpClient c(server_->baseUrl());
            const auto r =
                c.request("POST", "v1/users/login", R"({"email":"ana@example.com","password":"saltarin42"})");
            (r.status == 200 ? ok : r.status == 503 ? busy : other)++;
            if (r.status == 503) {
                EXPECT_FALSE(r.header("retry-after").empty());
            }
        });
    }
    // A login turned away means one hashes and four wait: the hashing lane stays full until those five
    // are answered, one hash after another. The quick endpoints answer meanwhile.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (busy == 0 && ok + other < 16 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(busy, 1) << "the queue limit turned nobody away";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(call("GET", "v1/users/time").status, 200);
    EXPECT_LT(ok + busy + other, 16) << "the quick requests waited for the whole burst";
    for (auto& t : burst) t.join();
    EXPECT_EQ(other, 0);
    EXPECT_GE(ok, 1);
}

TEST_F(HostileClients, SigtermStopsPromptlyWhileKeepAliveClientsKeepSending) {
    std::atomic<bool> stop{false};
    std::atomic<int> served{0};
    std::vector<std::thread> busy;
    for (int i = 0; i < 8; ++i) {
        busy.emplace_back([&] {
            HttpClient c(server_->baseUrl());
            while (!stop) served += c.request("GET", "v1/users/time").status == 200;
        });
    }
    // The clients are sending on their keep-alive connections.
    const auto going = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (served < 8 * 4 && std::chrono::steady_clock::now() < going)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_GE(served, 8 * 4) << "the clients never got going";
    // A server that waited for its clients would never stop: they send until told to.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(server_->stop(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
    stop = true;
    for (auto& t : busy) t.join();
}

}  // namespace
}  // namespace paso::server::test
