#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>

namespace paso::server {

class Router;

struct HttpOptions {
    int ioThreads = 4;
    int workerThreads = 4;
    int hashThreads = 4;
    // Whether a database read waits on another process; such reads then run on the worker pool.
    bool readsWait = true;
    int hashQueueLimit = 256;
    int maxConnections = 10000;
    // Open connections from one client address; the trusted proxy is exempt (it carries everyone).
    int maxConnectionsPerAddress = 256;
    std::size_t bodyLimit = std::size_t{64} * 1024;
    std::size_t headerLimit = std::size_t{8} * 1024;
    std::chrono::seconds readTimeout{10};
    std::chrono::seconds writeTimeout{10};
    // Address of a reverse proxy whose X-Forwarded-For names the client; empty: none is trusted.
    std::string trustedProxy;
};

// Asynchronous HTTP/1.1 with keep-alive on a fixed set of I/O threads, each with an io_context of its
// own: a connection lives on one thread, and its requests need no lock or hand-off. Requests that never
// wait (Lane::Inline, and Lane::Read when reads do not wait) run on that thread, and so do those that
// hand their database work to the storage and answer when it is done (Route::handleLater); the others
// run on a pool (other writes, password hashes) and hand their reply back to it once, so a durable
// commit, a round trip to the database or a hash cannot stall the network.
class HttpServer {
public:
    HttpServer(const Router& router, const HttpOptions& options);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Binds and listens; false (logged) when the address cannot be used.
    bool listen(const std::string& host, unsigned short port);
    unsigned short port() const;
    // Serves until SIGINT or SIGTERM, then stops accepting, lets running requests finish and returns.
    void run();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace paso::server
