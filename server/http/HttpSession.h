#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

#include "api/ApiRequest.h"
#include "api/ApiResponse.h"
#include "http/HttpServer.h"

namespace paso::server {

// What a connection needs from its server: where requests go and the limits it enforces.
struct SessionContext {
    std::function<void(ApiRequest, std::function<void(ApiResponse)>)> dispatch;
    HttpOptions options;
    std::atomic<int> connections{0};
    // Set on SIGTERM: requests still arriving on open connections are turned away so the stop is quick.
    std::atomic<bool> stopping{false};
};

// One client connection: reads requests within the time and size limits, hands each to the
// dispatcher and writes the replies in order.
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    HttpSession(boost::asio::ip::tcp::socket&& socket, SessionContext& context);
    ~HttpSession();

    void start();

private:
    void readHeader();
    void onHeader(boost::beast::error_code ec);
    void readBody();
    void onRequest(boost::beast::error_code ec);
    void write(ApiResponse response, bool close);
    void onWrite(boost::beast::error_code ec);
    void rejectAndClose(int status, const char* message);
    void drain();

    boost::beast::tcp_stream stream_;
    boost::beast::flat_buffer buffer_;
    std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> parser_;
    std::shared_ptr<void> pendingWrite_;
    SessionContext& context_;
    std::string remoteAddress_;
    bool keepAlive_ = true;
    bool closeAfterWrite_ = false;
    bool draining_ = false;
    char drainBuffer_[4096];
};

}  // namespace paso::server
