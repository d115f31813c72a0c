/*
 * Serves a canned HTTP reply from one background thread, a connection at a time. The constructor
 * binds a free loopback port and starts Serve, which reads up to the blank line that ends the
 * request head, counts the request, sends the body and closes. The destructor sets the stop flag
 * and joins before it closes the listener that Serve polls.
 */
#include "StubBackend.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

StubBackend::StubBackend(std::string body) : body_(std::move(body)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::listen(listener_, 8);
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, because Serve uses the listener and body_ at once.
    thread_ = std::thread([this] { Serve(); });
}

StubBackend::~StubBackend() {
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

void StubBackend::Serve() {
    while (!stop_) {
        pollfd waiting{listener_, POLLIN, 0};
        // The 20 ms limit lets an idle loop notice stop_; without it the destructor's join would
        // wait for another connection.
        if (::poll(&waiting, 1, 20) <= 0) continue;
        const int connection = ::accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        // Reads the request head; the requests of these tests carry no body worth reading.
        std::string request;
        char buffer[4096];
        // The head may arrive in several pieces, so the search covers everything gathered so far.
        // A peer that closes early ends the loop and is still counted.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
            if (got <= 0) break;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        ++requests_;
        const std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                                  std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
        ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
        ::close(connection);
    }
}
