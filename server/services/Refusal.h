#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace paso::server {

// Why a service said no; the handlers turn each kind into its own HTTP status.
enum class RefusalKind {
    Malformed,     // 400
    Unauthorized,  // 401
    Forbidden,     // 403
    NotFound,      // 404
    Conflict,      // 409
    RateLimited,   // 429, with a retry delay
    Unavailable,   // 503: the database or the hasher failed; nothing was stored
};

struct Refusal {
    RefusalKind kind = RefusalKind::Unavailable;
    std::string message;
    std::int64_t retryAfter = 0;
};

// A value or the reason there is none.
template <class T>
struct Result {
    std::optional<T> value;
    Refusal refusal;

    Result(T v) : value(std::move(v)) {}          // NOLINT: implicit on purpose, it keeps the services terse
    Result(Refusal r) : refusal(std::move(r)) {}  // NOLINT
    bool ok() const { return value.has_value(); }
};

struct Done {};

}  // namespace paso::server
