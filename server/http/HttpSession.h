#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <boost/asio/io_context.hpp>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "api/ApiRequest.h"
#include "api/ApiResponse.h"
#include "http/HttpServer.h"

namespace paso::server {

// What a connection needs from its server: where requests go and the limits it enforces.
class HttpSession;

struct SessionContext {
    // Runs a request: the reply when it was made on the calling I/O thread, or none when a pool runs
    // it and hands the reply to HttpSession::reply.
    std::function<std::optional<ApiResponse>(ApiRequest&&, const std::shared_ptr<HttpSession>&)> dispatch;
    HttpOptions options;
    std::atomic<int> connections{0};
    // Set on SIGTERM: requests still arriving on open connections are turned away so the stop is quick.
    std::atomic<bool> stopping{false};

    // Counts a new connection from address against both caps; false (nothing counted) when one is full.
    bool admitConnection(const std::string& address);
    void releaseConnection(const std::string& address);

private:
    std::mutex addressMutex_;
    std::unordered_map<std::string, int> perAddress_;
};

// One client connection: reads requests within the time and size limits, hands each to the
// dispatcher and writes the replies in order.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    // Bound to its I/O thread's io_context by type, so no operation goes through a type-erased executor.
    using Executor = boost::asio::io_context::executor_type;
    using Socket = boost::asio::basic_stream_socket<boost::asio::ip::tcp, Executor>;

    // The connection is already counted (SessionContext::admitConnection) under peerAddress.
    HttpSession(Socket&& socket, SessionContext& context, std::string peerAddress);
    ~HttpSession();

    void start();
    // Writes a reply made on another thread, on the connection's own I/O thread.
    void reply(ApiResponse response);

    using Request = boost::beast::http::request<boost::beast::http::string_body>;
    using Parser = boost::beast::http::request_parser<boost::beast::http::string_body>;
    // A fresh parser with the server's header and body limits. Its read buffer must be capped at the
    // header limit too (see the constructor): that is what bounds a chunked body's trailer.
    static void limit(Parser& parser, const HttpOptions& options);
    // The request as the handlers see it; the client address is the peer's, or the one a trusted proxy
    // forwards.
    static ApiRequest toApiRequest(Request& req, const std::string& peerAddress,
                                   const std::string& trustedProxy);

private:
    void readHeader();
    void onHeader(boost::beast::error_code ec);
    void readBody();
    void onRequest(boost::beast::error_code ec);
    void write(ApiResponse response, bool close);
    void onWrite(boost::beast::error_code ec);
    void rejectAndClose(int status, const char* message);
    void drain();

    boost::beast::basic_stream<boost::asio::ip::tcp, Executor> stream_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    std::shared_ptr<void> pendingWrite_;
    // The reply being written: its status line and fields, and its body; reused from reply to reply.
    std::string replyHead_;
    std::string replyBody_;
    SessionContext& context_;
    std::string peerAddress_;
    bool keepAlive_ = true;
    bool closeAfterWrite_ = false;
    bool draining_ = false;
    char drainBuffer_[4096];
};

}  // namespace paso::server
