#pragma once

#include <coroutine>
#include <memory>

#include "platform/http/HttpReply.h"

namespace paso {

struct HttpTransfer;

// What HttpClient::Send returns: a routine awaits it to get the reply,
//     HttpReply reply = co_await http.Send(request);
// Dropping it before the reply came (the routine was stopped) abandons the request.
class [[nodiscard]] HttpPendingReply {
public:
    explicit HttpPendingReply(std::shared_ptr<HttpTransfer> transfer);
    ~HttpPendingReply();
    HttpPendingReply(HttpPendingReply&& other) noexcept = default;
    HttpPendingReply& operator=(HttpPendingReply&& other) noexcept;
    HttpPendingReply(const HttpPendingReply&) = delete;
    HttpPendingReply& operator=(const HttpPendingReply&) = delete;

    bool Done() const;

    bool await_ready() const { return Done(); }
    void await_suspend(std::coroutine_handle<>) const;
    HttpReply await_resume();

private:
    void Abandon();

    std::shared_ptr<HttpTransfer> transfer_;
};

}  // namespace paso
