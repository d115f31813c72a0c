/*
 * Lets a routine wait for a transfer it shares with the client. Done decides whether to suspend,
 * the registered condition watches the done flag, and await_resume moves the reply out and drops
 * the share, so one object yields its reply once.
 */
#include "platform/http/HttpPendingReply.h"

#include <utility>

#include "platform/RoutineState.h"
#include "platform/http/HttpClient.h"
#include "platform/http/HttpTransfer.h"

namespace paso {

HttpPendingReply::HttpPendingReply(std::shared_ptr<HttpTransfer> transfer) : transfer_(std::move(transfer)) {}

HttpPendingReply::~HttpPendingReply() { Abandon(); }

HttpPendingReply& HttpPendingReply::operator=(HttpPendingReply&& other) noexcept {
    if (this != &other) {
        Abandon();
        transfer_ = std::move(other.transfer_);
    }
    return *this;
}

// An empty object counts as done, so awaiting it goes straight to await_resume and its "no request
// was sent" reply.
bool HttpPendingReply::Done() const { return !transfer_ || transfer_->done; }

void HttpPendingReply::await_suspend(std::coroutine_handle<>) const {
    RoutineState* state = RoutineState::Current();
    if (!state) return;
    // The condition holds its own share of the transfer: the routine may be stopped (and this
    // object destroyed) while the scheduler still keeps the condition.
    std::shared_ptr<HttpTransfer> transfer = transfer_;
    state->WaitCondition([transfer] { return transfer->done; });
}

HttpReply HttpPendingReply::await_resume() {
    if (!transfer_) {
        HttpReply reply;
        reply.networkError = true;
        reply.error = "no request was sent";
        return reply;
    }
    HttpReply reply = std::move(transfer_->reply);
    transfer_.reset();
    return reply;
}

void HttpPendingReply::Abandon() {
    // A null client means the request has left the client or never entered it, so only the share
    // is dropped.
    if (transfer_ && !transfer_->done && transfer_->client) transfer_->client->Abandon(*transfer_);
    transfer_.reset();
}

}  // namespace paso
