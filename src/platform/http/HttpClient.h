#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/http/HttpPendingReply.h"
#include "platform/http/HttpRequest.h"
#include "platform/http/HttpSettings.h"

namespace paso {

struct HttpTransfer;

// The engine's web client: requests run side by side without blocking the main thread, and the
// client moves them on at the start of every frame and once more after the routines have run, so
// that a routine waiting for a reply resumes as soon as it is in. HTTPS peers are always verified.
// The client logs nothing itself: headers and bodies carry session tokens and passwords.
class HttpClient : public EngineSystem {
public:
    explicit HttpClient(HttpSettings settings = {});
    ~HttpClient() override;
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Starts the request at once; await the result in a routine.
    HttpPendingReply Send(HttpRequest request);
    // Sends through the engine's web client; without one the request fails at once like an
    // unreachable server.
    static HttpPendingReply Send(Engine& engine, HttpRequest request);

    // Requests started and neither finished nor abandoned.
    std::size_t InFlight() const { return transfers_.size(); }
    const HttpSettings& settings() const { return settings_; }

    // Moves every request on without waiting; the engine calls it twice a frame.
    void Poll();

    void FrameStart(Engine& engine) override;
    void AfterRoutines(Engine& engine) override;

private:
    friend class HttpPendingReply;

    void Abandon(HttpTransfer& transfer);
    void Finish(HttpTransfer& transfer, int curlCode);
    // Takes the request out of the client's list and releases its curl handles.
    void Forget(HttpTransfer& transfer);
    void Release(HttpTransfer& transfer);

    HttpSettings settings_;
    void* multi_ = nullptr;  // CURLM*, kept out of this header
    std::vector<std::shared_ptr<HttpTransfer>> transfers_;
};

}  // namespace paso
