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
    // writers (SQLite under WAL), on the worker pool when a read is a round trip to another process.
    Read,
    // Reads, then one write answered once it is durable (Route::handleLater): run like Read, and the
    // storage hands the reply on when its commit is on disk, so no thread waits for the disk.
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
    // Instead of handle, on Lane::Write: answers through the Reply, later.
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
