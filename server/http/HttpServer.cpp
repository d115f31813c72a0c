#include "http/HttpServer.h"

#include <spdlog/spdlog.h>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/thread_pool.hpp>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "api/Router.h"
#include "http/HttpSession.h"

namespace paso::server {

namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

// The media type of a Content-Type value, lower-cased, without parameters.
std::string mediaType(std::string_view value) {
    value = value.substr(0, value.find(';'));
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
    std::string out(value);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// A web page may post a form or plain text to any address without asking; it cannot post
// application/json. Requiring the route's own type keeps pages elsewhere from calling it.
bool acceptedBody(const Route& route, const ApiRequest& req) {
    if (req.body.empty()) return true;
    const std::string type = mediaType(req.header("content-type"));
    return type == (route.body == BodyType::Form ? "application/x-www-form-urlencoded" : "application/json");
}

}  // namespace

struct HttpServer::Impl {
    Impl(const Router& r, const HttpOptions& o)
        : router(r),
          contexts(makeContexts(o.ioThreads)),
          acceptor(*contexts.front()),
          quick(static_cast<std::size_t>(o.workerThreads)),
          hashing(static_cast<std::size_t>(o.hashThreads)),
          signals(*contexts.front(), SIGINT, SIGTERM) {
        context.options = o;
        context.dispatch = [this](ApiRequest&& req, const std::shared_ptr<HttpSession>& session) {
            return dispatch(std::move(req), session);
        };
        for (auto& c : contexts) guards.emplace_back(c->get_executor());
    }

    static std::vector<std::unique_ptr<net::io_context>> makeContexts(int threads) {
        std::vector<std::unique_ptr<net::io_context>> out;
        // Concurrency hint 1: each context is run by exactly one thread.
        for (int i = 0; i < std::max(1, threads); ++i) out.push_back(std::make_unique<net::io_context>(1));
        return out;
    }

    void accept() {
        // Connections are spread over the I/O threads in turn; each stays on its thread for its life.
        net::io_context& home = *contexts[nextContext];
        nextContext = (nextContext + 1) % contexts.size();
        acceptor.async_accept(home.get_executor(), [this](boost::beast::error_code ec,
                                                          HttpSession::Socket socket) {
            if (ec) {
                if (ec == net::error::operation_aborted) return;
                spdlog::warn("accept failed: {}", ec.message());
            } else {
                boost::beast::error_code ignored;
                const auto peer = socket.remote_endpoint(ignored);
                std::string address = ignored ? std::string() : peer.address().to_string();
                if (context.admitConnection(address)) {
                    std::make_shared<HttpSession>(std::move(socket), context, std::move(address))->start();
                } else {
                    socket.close(ignored);
                }
            }
            accept();
        });
    }

    static ApiResponse run(const Route& route, const ApiRequest& req) {
        try {
            return route.handle(req);
        } catch (const std::exception& e) {
            // Only reachable on a programming error or exhausted memory; the request ends here.
            spdlog::error("{} {} failed: {}", req.method, req.path, e.what());
            return ApiResponse::error(500, "internal error");
        }
    }

    // A route answering later (Lane::Write, and Lane::Read on a storage whose reads wait): its reply
    // comes from the storage's thread once the read has come or the write is durable. Counted until
    // then, so a stop waits for it.
    void runLater(const Route& route, const ApiRequest& req, const std::shared_ptr<HttpSession>& session) {
        answersPending.fetch_add(1);
        Reply reply = [this, session](ApiResponse r) {
            session->reply(std::move(r));
            answersPending.fetch_sub(1);
        };
        try {
            route.handleLater(req, std::move(reply));
        } catch (const std::exception& e) {
            // As in run(); the handlers throw only before they hand the reply on.
            spdlog::error("{} {} failed: {}", req.method, req.path, e.what());
            session->reply(ApiResponse::error(500, "internal error"));
            answersPending.fetch_sub(1);
        }
    }

    std::optional<ApiResponse> dispatch(ApiRequest&& req, const std::shared_ptr<HttpSession>& session) {
        if (context.stopping) {
            return ApiResponse::refused(Refusal{RefusalKind::Unavailable, "service stopping", 1});
        }
        Router::Match match = Router::Match::UnknownPath;
        const Route* route = router.find(req.method, req.path, match);
        if (!route) {
            return match == Router::Match::WrongMethod ? ApiResponse::error(405, "method not allowed")
                                                       : ApiResponse::error(404, "no such path");
        }
        if (!acceptedBody(*route, req)) {
            return ApiResponse::error(415, route->body == BodyType::Form
                                               ? "body must be application/x-www-form-urlencoded"
                                               : "body must be application/json");
        }
        switch (route->lane) {
            case Lane::Inline:
                return run(*route, req);
            case Lane::Read:
                if (!context.options.readsWait) return run(*route, req);
                if (!route->handleLater) break;
                runLater(*route, req, session);
                return std::nullopt;
            case Lane::Write:
                runLater(*route, req, session);
                return std::nullopt;
            case Lane::PasswordHash:
                if (hashPending.fetch_add(1) >= context.options.hashQueueLimit) {
                    hashPending.fetch_sub(1);
                    return ApiResponse::refused(
                        Refusal{RefusalKind::Unavailable, "too busy, try again shortly", 1});
                }
                net::post(hashing, [this, route, req = std::move(req), session] {
                    ApiResponse r = run(*route, req);
                    hashPending.fetch_sub(1);
                    session->reply(std::move(r));
                });
                return std::nullopt;
            case Lane::Quick:
                break;
        }
        net::post(quick, [route, req = std::move(req), session] { session->reply(run(*route, req)); });
        return std::nullopt;
    }

    // Declared first so it outlives the io_contexts, whose destruction still destroys open sessions.
    SessionContext context;
    std::atomic<int> hashPending{0};
    std::atomic<int> answersPending{0};
    const Router& router;
    std::vector<std::unique_ptr<net::io_context>> contexts;
    // Keep each thread's context running while it has no connection.
    std::vector<net::executor_work_guard<net::io_context::executor_type>> guards;
    std::size_t nextContext = 0;
    tcp::acceptor acceptor;
    net::thread_pool quick;
    net::thread_pool hashing;
    net::signal_set signals;
    std::thread stopper;
};

HttpServer::HttpServer(const Router& router, const HttpOptions& options)
    : impl_(std::make_unique<Impl>(router, options)) {}

HttpServer::~HttpServer() = default;

bool HttpServer::listen(const std::string& host, unsigned short port) {
    boost::beast::error_code ec;
    const auto address = net::ip::make_address(host, ec);
    if (ec) {
        spdlog::error("'{}' is not an IP address", host);
        return false;
    }
    const tcp::endpoint endpoint(address, port);
    auto& a = impl_->acceptor;
    a.open(endpoint.protocol(), ec);
    if (!ec) a.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec) a.bind(endpoint, ec);
    if (!ec) a.listen(net::socket_base::max_listen_connections, ec);
    if (ec) {
        spdlog::error("cannot listen on {}:{}: {}", host, port, ec.message());
        return false;
    }
    return true;
}

unsigned short HttpServer::port() const {
    boost::beast::error_code ec;
    return impl_->acceptor.local_endpoint(ec).port();
}

void HttpServer::run() {
    Impl& s = *impl_;
    s.signals.async_wait([&s](boost::beast::error_code ec, int signal) {
        if (ec) return;
        spdlog::info("signal {} received, stopping", signal);
        s.context.stopping = true;
        boost::beast::error_code ignored;
        s.acceptor.close(ignored);
        // Let the requests already running commit and answer, then stop the network threads.
        s.stopper = std::thread([&s] {
            s.hashing.join();
            s.quick.join();
            while (s.answersPending.load() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            for (auto& c : s.contexts) c->stop();
        });
    });
    s.accept();
    // An exception out of a handler (the parser, a session) ends only the connection whose handler threw:
    // its state is released while the stack unwinds, and the thread goes back to serving the others.
    const auto serve = [](net::io_context& ioc) {
        for (;;) {
            try {
                ioc.run();
                return;
            } catch (const std::exception& e) {
                spdlog::error("a connection ended on an unexpected error: {}", e.what());
            }
        }
    };
    std::vector<std::thread> threads;
    for (std::size_t i = 1; i < s.contexts.size(); ++i) threads.emplace_back(serve, std::ref(*s.contexts[i]));
    serve(*s.contexts.front());
    for (auto& t : threads) t.join();
    if (s.stopper.joinable()) s.stopper.join();
}

}  // namespace paso::server
