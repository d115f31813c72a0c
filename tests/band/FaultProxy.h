#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A loopback TCP proxy between the game and the backend that breaks connections on purpose: it can
// refuse them (a backend that is down), pass the request on and drop the reply (the backend stored
// the upload, the game never hears of it), or hold replies back for a while.
class FaultProxy {
public:
    enum class Mode {
        Pass,
        Refuse,     // new connections are closed at once, open ones at their next byte
        DropReply,  // a POST reaches the backend; its reply is thrown away and the connection cut
        HoldReply,  // a POST reaches the backend; its reply is never passed on
        Delay,      // replies wait delayMs before they go on
    };

    FaultProxy();
    ~FaultProxy();
    FaultProxy(const FaultProxy&) = delete;
    FaultProxy& operator=(const FaultProxy&) = delete;

    // The backend's base address, "http://127.0.0.1:PORT/".
    void SetUpstream(const std::string& baseUrl);
    void SetMode(Mode mode, int delayMs = 0);
    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    int DroppedReplies() const { return dropped_; }
    // POST requests passed on to the backend.
    int Posts() const { return posts_; }

private:
    void Accept();
    void Relay(int client);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> upstreamPort_{0};
    std::atomic<Mode> mode_{Mode::Pass};
    std::atomic<int> delayMs_{0};
    std::atomic<int> dropped_{0};
    std::atomic<int> posts_{0};
    std::atomic<bool> stop_{false};
    std::mutex threadsMutex_;
    std::vector<std::thread> relays_;
    std::thread acceptor_;
};
