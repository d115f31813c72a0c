/*
 * Carries one client connection through a cycle: read the header, read the body, dispatch the
 * request, write the reply, then read the next header or drain and close. Only one request is in
 * progress at a time, so replies keep the order of the requests. Every pending operation holds a
 * shared pointer to the session, which ends once nothing refers to it any more. Its destructor
 * then gives back the slot that admitConnection took, so a session must be created only after
 * admission. Replies made on other threads enter through reply(), which moves them to the
 * connection's own executor.
 */
#include "http/HttpSession.h"

#include <spdlog/spdlog.h>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/write.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <iterator>
#include <string_view>

namespace paso::server {

namespace beast = boost::beast;
namespace http = boost::beast::http;
namespace net = boost::asio;

namespace {

// Ordinary ways for a connection to end, such as a close, a reset or a deadline; onRequest() lets
// the session go without a reply.
bool quietError(const beast::error_code& ec) {
    return ec == http::error::end_of_stream || ec == beast::error::timeout ||
           ec == net::error::operation_aborted || ec == net::error::connection_reset ||
           ec == net::error::eof || ec == net::error::broken_pipe;
}

}  // namespace

// Counts first and checks afterwards, so two threads can't both take the last slot. With a limit
// of 10000, the caller that sees 9999 gets in, while one that sees 10000 takes its count back and
// is turned away.
bool SessionContext::admitConnection(const std::string& address) {
    if (connections.fetch_add(1) >= options.maxConnections) {
        connections.fetch_sub(1);
        return false;
    }
    // The proxy's connections still count towards the total; only the limit per address is
    // skipped.
    if (address == options.trustedProxy) return true;
    std::lock_guard lock(addressMutex_);
    int& open = perAddress_[address];
    if (open >= options.maxConnectionsPerAddress) {
        // A count of 0 here means the entry was just created by the lookup above, which happens
        // when the limit itself is 0 or less. Removing it keeps refused addresses out of the map.
        if (open == 0) perAddress_.erase(address);
        connections.fetch_sub(1);
        return false;
    }
    ++open;
    return true;
}

// Mirrors admitConnection and must get the same address, or the two counts drift apart. An entry
// is erased when its count reaches zero, so the map holds only addresses with open connections.
void SessionContext::releaseConnection(const std::string& address) {
    connections.fetch_sub(1);
    if (address == options.trustedProxy) return;
    std::lock_guard lock(addressMutex_);
    const auto it = perAddress_.find(address);
    if (it != perAddress_.end() && --it->second <= 0) perAddress_.erase(it);
}

HttpSession::HttpSession(Socket&& socket, SessionContext& context, std::string peerAddress)
    : stream_(std::move(socket)),
      // Capped at the header limit: the buffer holds at most one header block, and a chunked body's
      // trailer fields must fit in it too (Beast would otherwise buffer a trailer of any size).
      buffer_(context.options.headerLimit),
      context_(context),
      peerAddress_(std::move(peerAddress)) {}

// Releasing here covers every way a session can end, with no call needed on the separate error
// paths. The context must outlive the session for this.
HttpSession::~HttpSession() { context_.releaseConnection(peerAddress_); }

// Kept out of the constructor because shared_from_this() works only once a shared pointer owns the
// session.
void HttpSession::start() {
    net::dispatch(stream_.get_executor(),
                  beast::bind_front_handler(&HttpSession::readHeader, shared_from_this()));
}

void HttpSession::limit(Parser& parser, const HttpOptions& options) {
    parser.header_limit(static_cast<std::uint32_t>(options.headerLimit));
    parser.body_limit(options.bodyLimit);
}

// Moves the body out of req, so the parsed message must not be used for its body afterwards.
ApiRequest HttpSession::toApiRequest(Request& req, const std::string& peerAddress,
                                     const std::string& trustedProxy) {
    ApiRequest api;
    api.method = std::string(req.method_string());
    const std::string_view target = req.target();
    // "/a?b=1" gives the path "/a" and the query "b=1". Without a question mark the position is
    // npos, and the path takes the whole target.
    const auto q = target.find('?');
    api.path = std::string(target.substr(0, q));
    if (q != std::string_view::npos) api.query = std::string(target.substr(q + 1));
    api.headers.reserve(static_cast<std::size_t>(std::distance(req.begin(), req.end())));
    for (const auto& field : req) {
        // Clients may write field names in any case; lower-casing them here lets handlers ask for
        // a name in one fixed form.
        std::string name(field.name_string());
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        api.headers.emplace_back(std::move(name), std::string(field.value()));
    }
    api.body = std::move(req.body());
    api.remoteAddress = peerAddress;
    if (!trustedProxy.empty() && peerAddress == trustedProxy) {
        // The proxy appends the address it saw last; anything before it came from the client and may be
        // forged.
        const std::string_view forwarded = req["X-Forwarded-For"];
        // With no comma, rfind returns npos and adding 1 wraps to 0, so the whole value is taken.
        // For "a, b" this leaves " b", which is then trimmed.
        std::string_view last = forwarded.substr(forwarded.rfind(',') + 1);
        while (!last.empty() && last.front() == ' ') last.remove_prefix(1);
        while (!last.empty() && last.back() == ' ') last.remove_suffix(1);
        beast::error_code ec;
        // Only text that parses as an IP address replaces the peer; otherwise the request keeps
        // the proxy's own address.
        const auto address = net::ip::make_address(std::string(last), ec);
        if (!ec) api.remoteAddress = address.to_string();
    }
    return api;
}

void HttpSession::readHeader() {
    // A Beast parser handles a single message, so each request gets a new one. The buffer is kept,
    // since it may already hold the first bytes of the next request.
    parser_.emplace();
    limit(*parser_, context_.options);
    // One deadline for the whole request, idle keep-alive time included: a client that trickles bytes
    // cannot keep the connection past it.
    stream_.expires_after(context_.options.readTimeout);
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onHeader(ec); });
}

// Header and body are read separately so that a client waiting for "100-continue" gets its interim
// reply before it sends the body.
void HttpSession::onHeader(beast::error_code ec) {
    if (ec) return onRequest(ec);
    const auto& req = parser_->get();
    if (beast::iequals(req[http::field::expect], "100-continue")) {
        auto reply =
            std::make_shared<http::response<http::empty_body>>(http::status::continue_, req.version());
        // The write only refers to the message, so this member keeps it alive until the completion
        // handler resets it.
        pendingWrite_ = reply;
        http::async_write(stream_, *reply, [self = shared_from_this()](beast::error_code wec, std::size_t) {
            self->pendingWrite_.reset();
            if (wec) return;
            self->readBody();
        });
        return;
    }
    readBody();
}

void HttpSession::readBody() {
    http::async_read(stream_, buffer_, *parser_,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onRequest(ec); });
}

void HttpSession::onRequest(beast::error_code ec) {
    if (ec == http::error::body_limit) return rejectAndClose(413, "request body too large");
    // An oversized header can also show up as a full buffer, because the buffer is capped at the
    // same limit.
    if (ec == http::error::header_limit || ec == http::error::buffer_overflow) {
        return rejectAndClose(431, "request header too large");
    }
    if (ec) {
        // The client left in the middle of a message. Returning starts no new operation, which
        // lets the session end.
        if (quietError(ec) || ec == http::error::partial_message) return;
        return rejectAndClose(400, "malformed HTTP request");
    }
    auto& req = parser_->get();
    // Saved now because the reply may be written much later, after the request has been handed to
    // another thread.
    keepAlive_ = req.keep_alive();
    ApiRequest api = toApiRequest(req, peerAddress_, context_.options.trustedProxy);
    // Answered on this thread, or later through reply() from the lane that ran it.
    if (std::optional<ApiResponse> response = context_.dispatch(std::move(api), shared_from_this())) {
        write(std::move(*response), context_.stopping.load());
    }
}

// May be called from any thread, once for each request that dispatch() left unanswered. The
// stopping flag is read when the posted work runs, so a reply sent during shutdown also closes its
// connection.
void HttpSession::reply(ApiResponse response) {
    net::post(stream_.get_executor(), [self = shared_from_this(), response = std::move(response)]() mutable {
        self->write(std::move(response), self->context_.stopping.load());
    });
}

void HttpSession::write(ApiResponse response, bool close) {
    closeAfterWrite_ = close || !keepAlive_;
    // Every reply: no content sniffing, and nothing (tokens, profiles, pages with a reset link) kept in
    // a cache. A route's own field of one of these names takes its place.
    std::pair<std::string_view, std::string_view> fields[16] = {
        {"Content-Type", response.contentType},
        {"X-Content-Type-Options", "nosniff"},
        {"Cache-Control", "no-store"},
    };
    // Three of the 16 places are taken by the defaults, leaving 13 for fields with other names.
    // The views point into response, which lives until the header text has been built.
    std::size_t count = 3;
    for (const auto& field : response.headers) {
        const std::string& name = field.first;
        const std::string& value = field.second;
        // Our handlers never put a line break in a field; one would split the reply.
        if (name.find_first_of("\r\n") != std::string::npos ||
            value.find_first_of("\r\n") != std::string::npos) {
            spdlog::error("reply field {} dropped: it holds a line break", name);
            continue;
        }
        // Names are compared without regard to case, so a route's "cache-control" overwrites the
        // default instead of being sent as a second field.
        auto* same = std::find_if(fields, fields + count,
                                  [&name](const auto& f) { return beast::iequals(f.first, name); });
        if (same != fields + count) {
            same->second = value;
        } else if (count < std::size(fields)) {
            fields[count++] = {name, value};
        } else {
            spdlog::error("reply field {} dropped: too many fields", name);
        }
    }
    // The asynchronous write does not copy the bytes, so body and header text must live in members
    // until onWrite() runs.
    replyBody_ = std::move(response.body);
    std::string& head = replyHead_;
    head.clear();
    head += "HTTP/1.1 ";
    head += std::to_string(response.status);
    head += ' ';
    head += http::obsolete_reason(static_cast<http::status>(response.status));
    head += "\r\n";
    for (std::size_t i = 0; i < count; ++i) {
        head += fields[i].first;
        head += ": ";
        head += fields[i].second;
        head += "\r\n";
    }
    // HTTP/1.1 connections stay open by default, so only a close has to be announced.
    if (closeAfterWrite_) head += "Connection: close\r\n";
    head += "Content-Length: ";
    head += std::to_string(replyBody_.size());
    head += "\r\n\r\n";
    // Replaces the deadline set for reading, so time spent in the handler does not shorten the
    // time to send.
    stream_.expires_after(context_.options.writeTimeout);
    const std::array<net::const_buffer, 2> buffers{net::buffer(replyHead_), net::buffer(replyBody_)};
    net::async_write(stream_, buffers,
                     [self = shared_from_this()](beast::error_code ec, std::size_t) { self->onWrite(ec); });
}

void HttpSession::onWrite(beast::error_code ec) {
    if (ec) return;
    if (closeAfterWrite_) return drain();
    readHeader();
}

// After a failed parse it is unknown where the next request would begin in the byte stream, so the
// connection can't be reused.
void HttpSession::rejectAndClose(int status, const char* message) {
    spdlog::debug("rejected a request from {}: {}", peerAddress_, message);
    write(ApiResponse::error(status, message), true);
}

void HttpSession::drain() {
    // Close our side, then read what the client still sends for a moment: closing a socket with unread
    // data would reset the connection and could destroy the reply before the client reads it.
    if (!draining_) {
        // Set on the first call only, so the two seconds cover the whole drain; setting the
        // deadline at each read would let a client that keeps sending hold the connection open.
        draining_ = true;
        beast::error_code ignored;
        stream_.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
        stream_.expires_after(std::chrono::seconds(2));
    }
    stream_.async_read_some(net::buffer(drainBuffer_),
                            [self = shared_from_this()](beast::error_code ec, std::size_t) {
                                // What was read is discarded. End of stream, the deadline or
                                // another error stops the loop, and the session is then released.
                                if (!ec) self->drain();
                            });
}

}  // namespace paso::server
