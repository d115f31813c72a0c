#pragma once

namespace paso {

// The request methods the backend's endpoints use.
enum class HttpMethod {
    Get,
    Post,
    Patch,
    Delete,
};

}  // namespace paso
