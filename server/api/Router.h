#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "api/ApiRequest.h"
#include "api/ApiResponse.h"

namespace paso::server {

// Where a route runs. Work that never waits runs on the I/O thread that read the request, with no
// hand-off; work that waits runs on a pool and hands its reply back once. Password hashing is slow and
// capped, so it gets a lane of its own and cannot hold up the other endpoints.
enum class Lane {
    // Nothing that waits (the server's time): on the I/O thread.
    Inline,
    // Database reads only: on the I/O thread when the storage reads in-process without waiting for
    // writers (SQLite under WAL). When a read is a round trip to another process: Route::handleLater
    // on the I/O thread when the route has one (it asks the storage for the read and answers once it
    // comes), else on the worker pool.
    Read,
    // Reads, then one write answered once it is durable, all through Route::handleLater on the I/O
    // thread: it must not wait, so its reads and its write go to the storage's asynchronous calls,
    // which hand the reply on once the read has come or the commit is on disk.
    Write,
    // Writes and anything else that waits (a durable commit): the worker pool.
    Quick,
    PasswordHash,
};

// The content type a route's request body must have.
enum class BodyType { Json, Form };

// Hands a route's reply to its connection; called once, from any thread.
using Reply = std::function<void(ApiResponse)>;

struct Route {
    std::string method;
    std::string path;
    Lane lane = Lane::Quick;
    std::function<ApiResponse(const ApiRequest&)> handle;
    BodyType body = BodyType::Json;
    // On Lane::Write instead of handle, on Lane::Read beside it: answers through the Reply, later.
    std::function<void(const ApiRequest&, Reply)> handleLater = nullptr;
};

class Router {
public:
    void add(Route route);
    void add(std::vector<Route> routes);

    enum class Match { Found, UnknownPath, WrongMethod };
    // The route for method and path, or null with the reason.
    const Route* find(const std::string& method, const std::string& path, Match& match) const;

private:
    std::map<std::string, std::map<std::string, Route>> routes_;  // path -> method -> route
};

}  // namespace paso::server
