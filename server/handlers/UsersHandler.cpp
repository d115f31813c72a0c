#include "handlers/UsersHandler.h"

#include <nlohmann/json.hpp>

#include "api/JsonBody.h"
#include "services/AccountService.h"
#include "services/ServerClock.h"
#include "services/SessionService.h"
#include "services/TimeZone.h"
#include "storage/Storage.h"

namespace paso::server {

namespace {

constexpr std::size_t kMaxProfileBytes = std::size_t{64} * 1024;

ApiResponse malformed(const char* what) { return ApiResponse::error(400, what); }

ApiResponse ok() { return ApiResponse::json(200, R"({"code":200,"message":"OK"})"); }

ApiResponse withTokens(const IssuedTokens& t) {
    ApiResponse r = ok();
    r.headers.emplace_back("auth", t.auth);
    r.headers.emplace_back("rauth", t.rauth);
    r.headers.emplace_back("encrypted", t.encrypted);
    r.headers.emplace_back("Cache-Control", "no-store");
    return r;
}

}  // namespace

UsersHandler::UsersHandler(AccountService& accounts, SessionService& sessions, const ServerClock& clock,
                           const TimeZone& zone)
    : accounts_(accounts),
      sessions_(sessions),
      clock_(clock),
      zone_(zone),
      timeReplyTail_(nlohmann::ordered_json{{"TimeTzMx", zone.name()},
                                            {"code", 200},
                                            {"message", "OK"},
                                            {"description", "server date and time of day in " + zone.name()}}
                         .dump()
                         .substr(1)) {}

std::vector<Route> UsersHandler::routes() {
    auto bind = [this](ApiResponse (UsersHandler::*f)(const ApiRequest&)) {
        return [this, f](const ApiRequest& r) { return (this->*f)(r); };
    };
    return {
        {"POST", "/v1/users/signup", Lane::PasswordHash, bind(&UsersHandler::signup)},
        {"POST", "/v1/users/login", Lane::PasswordHash, bind(&UsersHandler::login)},
        {"POST", "/v1/users/reset", Lane::Quick, bind(&UsersHandler::reset)},
        {"GET", "/v1/users/account", Lane::Read, bind(&UsersHandler::account)},
        {"GET", "/v1/users/refreshToken", Lane::Quick, bind(&UsersHandler::refreshToken)},
        {"POST", "/v1/users/logout", Lane::Quick, bind(&UsersHandler::logout)},
        {"PATCH", "/v1/users/update", Lane::Write, nullptr, BodyType::Json,
         [this](const ApiRequest& r, const Reply& reply) { update(r, reply); }},
        {"GET", "/v1/users/time", Lane::Inline, bind(&UsersHandler::time)},
    };
}

ApiResponse UsersHandler::signup(const ApiRequest& req) {
    const auto body = JsonBody::parseObject(req.body);
    if (!body) return malformed("body must be a JSON object");
    const auto name = JsonBody::string(*body, "name");
    const auto email = JsonBody::string(*body, "email");
    const auto password = JsonBody::string(*body, "password");
    if (!name || !email || !password) return malformed("name, email and password must be strings");
    const auto done = accounts_.signup(*name, *email, *password, req.remoteAddress);
    return done.ok() ? ok() : ApiResponse::refused(done.refusal);
}

ApiResponse UsersHandler::login(const ApiRequest& req) {
    const auto body = JsonBody::parseObject(req.body);
    if (!body) return malformed("body must be a JSON object");
    const auto email = JsonBody::string(*body, "email");
    const auto password = JsonBody::string(*body, "password");
    if (!email || !password) return malformed("email and password must be strings");
    const auto tokens = accounts_.login(*email, *password, req.remoteAddress);
    return tokens.ok() ? withTokens(*tokens.value) : ApiResponse::refused(tokens.refusal);
}

ApiResponse UsersHandler::reset(const ApiRequest& req) {
    const auto body = JsonBody::parseObject(req.body);
    if (!body) return malformed("body must be a JSON object");
    const auto email = JsonBody::string(*body, "email");
    if (!email) return malformed("email must be a string");
    const auto done = accounts_.requestReset(*email, req.remoteAddress);
    return done.ok() ? ok() : ApiResponse::refused(done.refusal);
}

ApiResponse UsersHandler::account(const ApiRequest& req) {
    auto account = sessions_.authenticateAccount(req.header("auth"), /*withProfile=*/true);
    if (!account.ok()) return ApiResponse::refused(account.refusal);
    auto profile = AccountService::profileOf(std::move(*account.value));
    return profile.ok() ? ApiResponse::json(200, std::move(*profile.value))
                        : ApiResponse::refused(profile.refusal);
}

ApiResponse UsersHandler::refreshToken(const ApiRequest& req) {
    const auto tokens = sessions_.refresh(req.header("refresh"), req.header("encrypted"));
    return tokens.ok() ? withTokens(*tokens.value) : ApiResponse::refused(tokens.refusal);
}

ApiResponse UsersHandler::logout(const ApiRequest& req) {
    const auto done = sessions_.logout(req.header("auth"), req.remoteAddress);
    return done.ok() ? ok() : ApiResponse::refused(done.refusal);
}

void UsersHandler::update(const ApiRequest& req, const Reply& reply) {
    const auto account = sessions_.authenticateAccount(req.header("auth"), /*withProfile=*/false);
    if (!account.ok()) return reply(ApiResponse::refused(account.refusal));
    // A profile is a few KiB; this holds even when the server's general body limit is raised.
    if (req.body.size() > kMaxProfileBytes)
        return reply(ApiResponse::error(413, "profile larger than 64 KiB"));
    if (!JsonBody::depthWithin(req.body, JsonBody::kMaxDepth)) {
        return reply(malformed("profile nested too deeply (more than 256 levels)"));
    }
    // Checked in one pass without building the document; only a profile under another e-mail is built.
    const auto scan = JsonBody::scanObject(req.body, "email");
    if (!scan.object) return reply(malformed("profile must be a JSON object"));
    accounts_.storeProfileThen(*account.value, req.body, scan.value, [reply](const Result<Done>& done) {
        reply(done.ok() ? ok() : ApiResponse::refused(done.refusal));
    });
}

ApiResponse UsersHandler::time(const ApiRequest&) {
    // The date and time are digits and separators, so they need no escaping.
    const LocalTime now = zone_.local(clock_.now());
    std::string reply;
    reply.reserve(32 + timeReplyTail_.size());
    reply += R"({"TimeMx":")";
    reply += now.dateText();
    reply += '/';
    reply += now.timeText();
    reply += R"(",)";
    reply += timeReplyTail_;
    return ApiResponse::json(200, std::move(reply));
}

}  // namespace paso::server
