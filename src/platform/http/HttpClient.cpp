/*
 * Runs web requests side by side through one curl multi handle. Send builds an HttpTransfer with
 * its own easy handle, adds it to the multi handle and keeps a share in transfers_, while the
 * caller's HttpPendingReply holds another. Poll drives curl, whose callbacks fill the transfer's
 * reply, and passes each ended transfer to Finish, which settles the outcome and sets done.
 * Finished and abandoned requests both leave through Forget and Release. A request that fails
 * before it starts never enters the list and comes back already done.
 */
#include "platform/http/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>
#include <string_view>

#include "platform/Engine.h"
#include "platform/http/HttpReplyReader.h"
#include "platform/http/HttpTransfer.h"

namespace paso {

namespace {

CURLM* Multi(void* handle) { return static_cast<CURLM*>(handle); }

// curl's global setup has to come before its other calls; call_once runs it a single time however
// many clients are built.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && !HeaderNameLess{}(text.substr(0, prefix.size()), prefix) &&
           !HeaderNameLess{}(prefix, text.substr(0, prefix.size()));
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<HttpTransfer*>(user);
    if (!HttpReplyReader::Body(transfer->reply, std::string_view(data, size * count),
                               transfer->maxReplyBytes)) {
        // Returning less than given stops the transfer.
        transfer->tooLarge = true;
        return 0;
    }
    return size * count;
}

// Reports the full size even for lines the reader ignores, since any other number would make curl
// abort the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    HttpReplyReader::HeaderLine(static_cast<HttpTransfer*>(user)->reply,
                                std::string_view(data, size * count));
    return size * count;
}

// Settles a transfer without curl. Setting done means that an await on it does not suspend, or
// that a wait already begun can end.
void FailAtOnce(HttpTransfer& transfer, std::string error) {
    transfer.reply.networkError = true;
    transfer.reply.error = std::move(error);
    transfer.done = true;
}

}  // namespace

HttpClient::HttpClient(HttpSettings settings) : settings_(settings) {
    GlobalInit();
    multi_ = curl_multi_init();
}

HttpClient::~HttpClient() {
    // Routines still waiting resume with a failure instead of waiting for ever.
    std::vector<std::shared_ptr<HttpTransfer>> left = std::move(transfers_);
    for (const auto& transfer : left) {
        // Release detaches the easy handle while the multi handle still exists, and clears the
        // client pointer so that an HttpPendingReply outliving this client does not call back into
        // it.
        Release(*transfer);
        FailAtOnce(*transfer, "the web client was shut down");
    }
    if (multi_) curl_multi_cleanup(Multi(multi_));
}

HttpPendingReply HttpClient::Send(HttpRequest request) {
    auto transfer = std::make_shared<HttpTransfer>();
    // Only web addresses: anything else (a bare path before the base address is known, a file or
    // another protocol) fails like an unreachable server.
    if (!StartsWithNoCase(request.url, "http://") && !StartsWithNoCase(request.url, "https://")) {
        FailAtOnce(*transfer, "unsupported address: " + request.url);
        return HttpPendingReply(transfer);
    }
    CURL* easy = multi_ ? curl_easy_init() : nullptr;
    if (!easy) {
        FailAtOnce(*transfer, "the web client could not start a request");
        return HttpPendingReply(transfer);
    }
    transfer->easy = easy;
    transfer->body = std::move(request.body);
    transfer->maxReplyBytes = request.maxReplyBytes > 0 ? request.maxReplyBytes : settings_.maxReplyBytes;

    curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    // Without this curl may use signals for its timeouts, which suits a program with several
    // threads badly.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, settings_.connectTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, settings_.totalTimeoutSeconds);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    // A declared length past the limit stops the transfer before any of the body is read.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(transfer->maxReplyBytes));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    // The callbacks get a raw pointer; the share in transfers_ keeps it valid while curl can still
    // call them.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());

    // A content type alone counts as a body, so an empty body with a declared type is still sent.
    const bool hasBody = !transfer->body.empty() || !request.contentType.empty();
    if (hasBody) {
        // curl keeps this pointer and does not copy the bytes, so transfer->body must stay
        // unchanged until the easy handle is released. The explicit size lets the body contain
        // zero bytes.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->body.data());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->body.size()));
    }
    // POSTFIELDS turns a request into a POST; the custom method puts the intended one back.
    switch (request.method) {
        case HttpMethod::Get:
            if (hasBody) curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "GET");
            break;
        case HttpMethod::Post:
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // With neither POSTFIELDS nor a size curl would ask its read callback for the body;
            // size zero makes this an empty POST.
            if (!hasBody) curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE, 0L);
            break;
        case HttpMethod::Patch:
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "PATCH");
            break;
        case HttpMethod::Delete:
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, "DELETE");
            break;
    }

    curl_slist* list = nullptr;
    for (const auto& [name, value] : request.headers) {
        // "Name;" is curl's way of sending a header with an empty value ("Name:" would remove it).
        std::string line = name;
        line += value.empty() ? ";" : ": ";
        line += value;
        list = curl_slist_append(list, line.c_str());
    }
    // Without a content type of its own curl would label a body as a form.
    list = curl_slist_append(list, request.contentType.empty()
                                       ? "Content-Type:"
                                       : ("Content-Type: " + request.contentType).c_str());
    // Waiting for "100 Continue" costs a round trip (or a second) on every request with a body.
    list = curl_slist_append(list, "Expect:");
    transfer->headerList = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    if (curl_multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
        // The transfer is not in transfers_ yet and has no client, so no later call would release
        // these handles.
        curl_slist_free_all(list);
        curl_easy_cleanup(easy);
        transfer->easy = nullptr;
        transfer->headerList = nullptr;
        FailAtOnce(*transfer, "the web client could not start a request");
        return HttpPendingReply(transfer);
    }
    // Set only once curl has accepted the handle: HttpPendingReply takes a null client to mean
    // that there is nothing to abandon.
    transfer->client = this;
    transfers_.push_back(transfer);
    return HttpPendingReply(transfer);
}

HttpPendingReply HttpClient::Send(Engine& engine, HttpRequest request) {
    if (HttpClient* client = engine.GetSystem<HttpClient>()) return client->Send(std::move(request));
    auto transfer = std::make_shared<HttpTransfer>();
    FailAtOnce(*transfer, "the engine has no web client");
    return HttpPendingReply(transfer);
}

void HttpClient::Poll() {
    if (!multi_ || transfers_.empty()) return;
    int running = 0;
    // Does the work that is ready and returns; OnHeader and OnBody run inside this call.
    curl_multi_perform(Multi(multi_), &running);
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(multi_), &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        HttpTransfer* transfer = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        // The result is passed by value because Finish removes the easy handle, after which curl's
        // message is no longer valid.
        if (transfer) Finish(*transfer, message->data.result);
    }
}

void HttpClient::FrameStart(Engine&) { Poll(); }

void HttpClient::AfterRoutines(Engine&) { Poll(); }

void HttpClient::Finish(HttpTransfer& transfer, int curlCode) {
    HttpReply& reply = transfer.reply;
    // Tested before the curl code, because a stop from OnBody reaches curl as a plain write error.
    // The part of the body already received is dropped.
    if (transfer.tooLarge || curlCode == CURLE_FILESIZE_EXCEEDED) {
        reply.status = 0;
        reply.networkError = true;
        reply.body.clear();
        reply.error = "the reply is larger than " + std::to_string(transfer.maxReplyBytes) + " bytes";
    } else if (curlCode == CURLE_OK) {
        curl_easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &reply.status);
        // curl treats an error status as a completed transfer, so a 404 arrives here as CURLE_OK:
        // httpError is set, networkError stays false, error reads "HTTP/1.1 404" and the body is
        // kept.
        reply.httpError = reply.status >= 400;
        if (reply.httpError) reply.error = "HTTP/1.1 " + std::to_string(reply.status);
    } else {
        reply.status = 0;
        reply.networkError = true;
        // The buffer holds the more specific text when curl wrote one; otherwise the general text
        // for the code is used.
        reply.error = transfer.errorBuffer[0] != '\0'
                          ? std::string(transfer.errorBuffer)
                          : std::string(curl_easy_strerror(static_cast<CURLcode>(curlCode)));
    }
    transfer.done = true;
    Forget(transfer);
}

void HttpClient::Abandon(HttpTransfer& transfer) { Forget(transfer); }

void HttpClient::Forget(HttpTransfer& transfer) {
    // The list may hold the last share of the transfer: it goes after the handles are released.
    auto it = std::find_if(transfers_.begin(), transfers_.end(),
                           [&](const auto& held) { return held.get() == &transfer; });
    std::shared_ptr<HttpTransfer> keep;
    if (it != transfers_.end()) {
        keep = std::move(*it);
        transfers_.erase(it);
    }
    Release(transfer);
}

// The easy handle leaves the multi handle before its cleanup, and the header list goes last
// because the easy handle refers to it. Pointers are nulled on the way, so a second call finds
// nothing to free.
void HttpClient::Release(HttpTransfer& transfer) {
    if (transfer.easy) {
        curl_multi_remove_handle(Multi(multi_), transfer.easy);
        curl_easy_cleanup(transfer.easy);
        transfer.easy = nullptr;
    }
    curl_slist_free_all(transfer.headerList);
    transfer.headerList = nullptr;
    transfer.client = nullptr;
}

}  // namespace paso
