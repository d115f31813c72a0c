#pragma once

#include <atomic>
#include <string>
#include <thread>

// A loopback HTTP server that answers every request with one fixed JSON body, for replies the real
// backend never gives.
class StubBackend {
public:
    explicit StubBackend(std::string body);
    ~StubBackend();
    StubBackend(const StubBackend&) = delete;
    StubBackend& operator=(const StubBackend&) = delete;

    std::string BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    int Requests() const { return requests_; }

private:
    void Serve();

    std::string body_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<int> requests_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
