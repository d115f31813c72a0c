/*
 * Forwards bytes between a client and a loopback server on its own threads and injects faults by
 * the current mode. The constructor opens the listener and starts Accept, which gives each
 * connection it takes on a Relay thread with an upstream socket of its own. Settings and counters
 * are atomics, so a test can change or read them while relays run. A new upstream port affects
 * later connections, while a new mode reaches open ones too.
 */
#include "FaultProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

int ConnectLoopback(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// send may take part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL turns a
// closed peer into a false return instead of a SIGPIPE that would end the test process.
bool SendAll(int fd, const char* data, ssize_t size) {
    while (size > 0) {
        const ssize_t sent = ::send(fd, data, static_cast<std::size_t>(size), MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        size -= sent;
    }
    return true;
}

}  // namespace

FaultProxy::FaultProxy() {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 64);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    // The bind asked for port 0, so the system picked a free one; BaseUrl needs the number read
    // back here.
    port_ = ntohs(address.sin_port);
    acceptor_ = std::thread([this] { Accept(); });
}

FaultProxy::~FaultProxy() {
    stop_ = true;
    // Accept adds to relays_, so it must have ended before the loop joins them; a thread added
    // later would still be joinable when the vector is destroyed, which terminates the process.
    acceptor_.join();
    std::lock_guard lock(threadsMutex_);
    for (std::thread& t : relays_) t.join();
    ::close(listener_);
}

void FaultProxy::SetUpstream(const std::string& baseUrl) {
    const std::size_t colon = baseUrl.rfind(':');
    upstreamPort_ = colon == std::string::npos ? 0 : std::atoi(baseUrl.c_str() + colon + 1);
}

void FaultProxy::SetMode(Mode mode, int delayMs) {
    // Stored before the mode, so a relay that sees Delay also sees its new length.
    delayMs_ = delayMs;
    mode_ = mode;
}

void FaultProxy::Accept() {
    while (!stop_) {
        pollfd waiting{listener_, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0) continue;
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        if (mode_ == Mode::Refuse) {
            ::close(client);
            continue;
        }
        std::lock_guard lock(threadsMutex_);
        relays_.emplace_back([this, client] { Relay(client); });
    }
}

void FaultProxy::Relay(int client) {
    const int upstream = ConnectLoopback(upstreamPort_);
    if (upstream < 0) {
        ::close(client);
        return;
    }
    char buffer[16384];
    // The reply under way answers a POST (the game's uploads are the only POSTs it sends here).
    bool answeringPost = false;
    while (!stop_) {
        pollfd fds[2] = {{client, POLLIN, 0}, {upstream, POLLIN, 0}};
        if (::poll(fds, 2, 50) <= 0) continue;
        if (mode_ == Mode::Refuse) break;
        if (fds[0].revents) {
            const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
            if (got <= 0 || !SendAll(upstream, buffer, got)) break;
            if (got >= 5 && std::string_view(buffer, 5) == "POST ") {
                answeringPost = true;
                ++posts_;
            }
        }
        if (fds[1].revents) {
            const ssize_t got = ::recv(upstream, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            // "100 Continue" only asks for the body: the backend has not stored anything yet.
            const bool interim = got >= 12 && std::string_view(buffer, 12) == "HTTP/1.1 100";
            // Passed on without clearing answeringPost, so the final reply that follows still
            // meets the POST faults.
            if (interim) {
                if (!SendAll(client, buffer, got)) break;
                continue;
            }
            if (answeringPost && mode_ == Mode::DropReply) {
                ++dropped_;
                break;
            }
            // answeringPost stays true, so later pieces of the same reply are swallowed too while
            // the connection stays open.
            if (answeringPost && mode_ == Mode::HoldReply) continue;
            answeringPost = false;
            if (mode_ == Mode::Delay) std::this_thread::sleep_for(std::chrono::milliseconds(delayMs_.load()));
            if (!SendAll(client, buffer, got)) break;
        }
    }
    ::close(upstream);
    ::close(client);
}
