/*
 * Builds the replies that handlers send: JSON bodies, JSON errors, service refusals turned into
 * HTTP statuses, and HTML pages. refused() goes through error() and error() through json(), so
 * failures share one body shape; html() replaces the default content type.
 */
#include "api/ApiResponse.h"

#include <nlohmann/json.hpp>

namespace paso::server {

ApiResponse ApiResponse::json(int status, std::string body) {
    ApiResponse r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

ApiResponse ApiResponse::error(int status, const std::string& message) {
    return json(status, nlohmann::json{{"code", status}, {"message", message}}.dump());
}

ApiResponse ApiResponse::refused(const Refusal& refusal) {
    // Stays 503 for a kind the switch does not name.
    int status = 503;
    switch (refusal.kind) {
        case RefusalKind::Malformed:
            status = 400;
            break;
        case RefusalKind::Unauthorized:
            status = 401;
            break;
        case RefusalKind::Forbidden:
            status = 403;
            break;
        case RefusalKind::NotFound:
            status = 404;
            break;
        case RefusalKind::Conflict:
            status = 409;
            break;
        case RefusalKind::RateLimited:
            status = 429;
            break;
        case RefusalKind::Unavailable:
            status = 503;
            break;
    }
    ApiResponse r = error(status, refusal.message);
    // Sent only for a positive wait: 30 gives "Retry-After: 30", 0 gives no header.
    if (refusal.retryAfter > 0) r.headers.emplace_back("Retry-After", std::to_string(refusal.retryAfter));
    return r;
}

ApiResponse ApiResponse::html(int status, std::string body) {
    ApiResponse r;
    r.status = status;
    r.contentType = "text/html; charset=utf-8";
    r.body = std::move(body);
    // The page carries a reset token in its address: keep it out of caches, frames and referrers.
    r.headers.emplace_back("Cache-Control", "no-store");
    r.headers.emplace_back("Referrer-Policy", "no-referrer");
    r.headers.emplace_back("X-Frame-Options", "DENY");
    // Nothing loads but inline styles, which the reset page's style block needs, and forms may
    // post only to the same origin. A script or image added to a page would be blocked.
    r.headers.emplace_back("Content-Security-Policy",
                           "default-src 'none'; style-src 'unsafe-inline'; form-action 'self'");
    return r;
}

}  // namespace paso::server
