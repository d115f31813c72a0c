/*
 * Answers HTTP requests inside the test process over real sockets, so a test can check what a
 * client sent and choose what comes back. The constructor binds the socket and starts the
 * accepting thread, which gives each connection a thread of its own; that thread reads one
 * request, asks the handler, records the request, then replies or waits. Tests read the records
 * from their own thread, so a mutex guards the request list and the open descriptors.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace paso::test {

// A request as it arrived on the wire.
struct ReceivedRequest {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;  // names lower-cased
    std::string body;

    // The name must be passed in lower case, as Parse stores it. The first match wins; an absent
    // header gives nullopt, an empty one an empty string.
    std::optional<std::string> Header(const std::string& lowerName) const {
        for (const auto& [name, value] : headers)
            if (name == lowerName) return value;
        return std::nullopt;
    }
};

// A tiny HTTP/1.1 server on a free loopback port, one thread per connection. The handler answers
// with the raw reply text, or with nullopt to hold the connection open without answering.
class LoopbackServer {
public:
    using Handler = std::function<std::optional<std::string>(const ReceivedRequest&)>;

    explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel pick a free port, which getsockname reads back below.
        address.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(listener_, 16);
        socklen_t length = sizeof address;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        acceptor_ = std::thread([this] { AcceptLoop(); });
    }

    // The order matters. The flag is set first so that a held connection shut down here is not
    // counted as closed by the client. The acceptor is joined before connections_ is walked, so no
    // thread is added meanwhile. Shutting down the open descriptors wakes threads blocked in recv,
    // and the lock is released before joining them because Close takes it.
    ~LoopbackServer() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        acceptor_.join();
        {
            std::lock_guard lock(mutex_);
            for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
        }
        for (auto& t : connections_) t.join();
    }

    int port() const { return port_; }
    std::string Url(const std::string& path = "/") const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    std::vector<ReceivedRequest> Requests() const {
        std::lock_guard lock(mutex_);
        return requests_;
    }
    std::size_t ClosedByClient() const { return closedByClient_; }

    // Waits (real time) until `count` requests have arrived.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) const {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, limit, [&] { return requests_.size() >= count; });
    }

    // Each extra header must bring its own line end. Reply(200, "ok") declares a length of 2.
    static std::string Reply(int status, const std::string& body, const std::string& extraHeaders = "") {
        return "HTTP/1.1 " + std::to_string(status) +
               " Status\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
               extraHeaders + "\r\n" + body;
    }

private:
    void AcceptLoop() {
        while (!stopping_) {
            int fd = ::accept(listener_, nullptr, nullptr);
            if (fd < 0) return;
            // Held until the descriptor is listed and its thread stored; Close takes the same
            // lock, so it cannot look for the descriptor too early.
            std::lock_guard lock(mutex_);
            open_.push_back(fd);
            connections_.emplace_back([this, fd] { Serve(fd); });
        }
    }

    void Serve(int fd) {
        std::string data;
        char buffer[65536];
        std::size_t headerEnd = std::string::npos;
        std::size_t bodyLength = 0;
        while (true) {
            // With the blank line found at offset 40 and a body length of 5, the request is whole
            // at 49 bytes.
            if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + bodyLength) break;
            ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                Close(fd, n == 0);
                return;
            }
            data.append(buffer, static_cast<std::size_t>(n));
            if (headerEnd == std::string::npos) {
                // Searches everything received so far, since the blank line may be split between
                // two reads.
                headerEnd = data.find("\r\n\r\n");
                if (headerEnd != std::string::npos) bodyLength = ContentLength(data.substr(0, headerEnd));
            }
        }
        ReceivedRequest request = Parse(data.substr(0, headerEnd));
        request.body = data.substr(headerEnd + 4, bodyLength);
        // Runs on the connection's thread without the lock, so handlers of parallel connections
        // may overlap.
        std::optional<std::string> reply = handler_(request);
        {
            // Recorded before the reply is sent, so a client that has its answer can already find
            // the request in Requests().
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        arrived_.notify_all();
        if (reply) {
            ::send(fd, reply->data(), reply->size(), MSG_NOSIGNAL);
            Close(fd, false);
            return;
        }
        // Hold the connection until the client gives up or the server stops.
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        Close(fd, n == 0 && !stopping_);
    }

    void Close(int fd, bool byClient) {
        if (byClient) ++closedByClient_;
        // Removing and closing under one lock keeps the destructor from shutting down a descriptor
        // number that has been closed and reused.
        std::lock_guard lock(mutex_);
        std::erase(open_, fd);
        ::close(fd);
    }

    static std::size_t ContentLength(const std::string& head) {
        ReceivedRequest parsed = Parse(head);
        if (auto value = parsed.Header("content-length")) return std::stoul(*value);
        return 0;
    }

    // Takes the head without its final blank line. For "POST /a HTTP/1.1" the spaces are at 4 and
    // 7, so the target is the 2 characters from 5. The last header has no line end after it, which
    // sets lineEnd to npos and stops the loop.
    static ReceivedRequest Parse(const std::string& head) {
        ReceivedRequest request;
        std::size_t lineEnd = head.find("\r\n");
        std::string first = head.substr(0, lineEnd);
        std::size_t space1 = first.find(' ');
        std::size_t space2 = first.find(' ', space1 + 1);
        request.method = first.substr(0, space1);
        request.target = first.substr(space1 + 1, space2 - space1 - 1);
        while (lineEnd != std::string::npos && lineEnd + 2 < head.size()) {
            std::size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            std::string line =
                head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start);
            std::size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            std::string name = line.substr(0, colon);
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            std::string value = line.substr(colon + 1);
            while (!value.empty() && value.front() == ' ') value.erase(0, 1);
            request.headers.emplace_back(name, value);
        }
        return request;
    }

    Handler handler_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> closedByClient_{0};
    std::thread acceptor_;
    std::vector<std::thread> connections_;
    std::vector<int> open_;
    // Mutable so that the const readers can lock it.
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    std::vector<ReceivedRequest> requests_;
};

}  // namespace paso::test
