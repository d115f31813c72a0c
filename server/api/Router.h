#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "api/ApiRequest.h"
#include "api/ApiResponse.h"

namespace paso::server {

// Which thread pool runs a route: password hashing is slow and capped, so it gets a lane of its own
// and cannot hold up the quick endpoints.
enum class Lane { Quick, PasswordHash };

// The content type a route's request body must have.
enum class BodyType { Json, Form };

struct Route {
    std::string method;
    std::string path;
    Lane lane = Lane::Quick;
    std::function<ApiResponse(const ApiRequest&)> handle;
    BodyType body = BodyType::Json;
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
