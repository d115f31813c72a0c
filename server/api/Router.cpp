/*
 * Looks routes up by exact path first and method second, so that a known path asked with the wrong
 * method can be told apart from an unknown path.
 */
#include "api/Router.h"

namespace paso::server {

void Router::add(Route route) {
    auto& byMethod = routes_[route.path];
    // Copied before route is moved from. Adding the same path and method again replaces the
    // earlier route.
    const std::string method = route.method;
    byMethod[method] = std::move(route);
}

void Router::add(std::vector<Route> routes) {
    for (auto& r : routes) add(std::move(r));
}

const Route* Router::find(const std::string& method, const std::string& path, Match& match) const {
    const auto p = routes_.find(path);
    if (p == routes_.end()) {
        match = Match::UnknownPath;
        return nullptr;
    }
    const auto m = p->second.find(method);
    if (m == p->second.end()) {
        match = Match::WrongMethod;
        return nullptr;
    }
    match = Match::Found;
    return &m->second;
}

}  // namespace paso::server
