/*
 * Serves sign-up, login, password reset, token refresh, logout, profile and clock requests by
 * turning each into a call on the account or session service and its result into a reply. Requests
 * with a body have it type-checked first, so a malformed one gets its 400 without a change to an
 * account. A service's refusal becomes the reply through ApiResponse::refused. The profile read
 * exists in a waiting and a later form, the profile write only in a later one that answers through
 * a Reply callback. The handler keeps references and one prebuilt string that its methods never
 * change, so it takes no lock; the services must outlive it.
 */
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

// Inclusive limit: a body of 65536 bytes passes and one of 65537 gets the 413. The reply text in
// update() spells out 64 KiB, so both must change together.
constexpr std::size_t kMaxProfileBytes = std::size_t{64} * 1024;

ApiResponse malformed(const char* what) { return ApiResponse::error(400, what); }

ApiResponse ok() { return ApiResponse::json(200, R"({"code":200,"message":"OK"})"); }

// Login and refresh share this: the tokens travel in header fields, while the body is the plain
// one from ok(). The session's write() replaces its default field of the same name, so
// Cache-Control is sent once.
ApiResponse withTokens(const IssuedTokens& t) {
    ApiResponse r = ok();
    r.headers.emplace_back("auth", t.auth);
    r.headers.emplace_back("rauth", t.rauth);
    r.headers.emplace_back("encrypted", t.encrypted);
    r.headers.emplace_back("Cache-Control", "no-store");
    return r;
}

}  // namespace

// The tail is dumped as a complete object, which escapes the zone name, and then loses its opening
// brace. It therefore starts at "TimeTzMx" and still ends with the closing brace; time() supplies
// the start of the object. The ordered type keeps the fields in the order written here.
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

// The returned routes capture this, so the handler must stay at its address for as long as a
// router can call them.
std::vector<Route> UsersHandler::routes() {
    auto bind = [this](ApiResponse (UsersHandler::*f)(const ApiRequest&)) {
        return [this, f](const ApiRequest& r) { return (this->*f)(r); };
    };
    // The lane decides where a request runs: sign-up and login go to the hashing pool with its
    // bounded queue. The account route carries two handlers, and the server picks the later one
    // when database reads wait. The update route has no immediate handler, so it must stay in a
    // lane that calls the later one.
    return {
        {"POST", "/v1/users/signup", Lane::PasswordHash, bind(&UsersHandler::signup)},
        {"POST", "/v1/users/login", Lane::PasswordHash, bind(&UsersHandler::login)},
        {"POST", "/v1/users/reset", Lane::Quick, bind(&UsersHandler::reset)},
        {"GET", "/v1/users/account", Lane::Read, bind(&UsersHandler::account), BodyType::Json,
         [this](const ApiRequest& r, const Reply& reply) { accountLater(r, reply); }},
        {"GET", "/v1/users/refreshToken", Lane::Quick, bind(&UsersHandler::refreshToken)},
        {"POST", "/v1/users/logout", Lane::Quick, bind(&UsersHandler::logout)},
        {"PATCH", "/v1/users/update", Lane::Write, nullptr, BodyType::Json,
         [this](const ApiRequest& r, const Reply& reply) { update(r, reply); }},
        {"GET", "/v1/users/time", Lane::Inline, bind(&UsersHandler::time)},
    };
}

// Only the types are checked here; what the strings contain is left to the service, which also
// gets the client's address.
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

// Asking for the profile along with the token check means no second service call is needed to
// answer.
ApiResponse UsersHandler::account(const ApiRequest& req) {
    return profileReply(sessions_.authenticateAccount(req.header("auth"), /*withProfile=*/true));
}

// The callback holds its own copy of reply and nothing of req, because the request may be gone by
// the time the lookup finishes.
void UsersHandler::accountLater(const ApiRequest& req, const Reply& reply) {
    sessions_.authenticateAccountThen(
        req.header("auth"), /*withProfile=*/true,
        [reply](Result<AuthAccount> account) { reply(profileReply(std::move(account))); });
}

// Takes the account by value so that the profile can be moved out of it instead of copied. There
// are two points of refusal, the token and then the profile, and the value may be read only after
// ok() has been checked.
ApiResponse UsersHandler::profileReply(Result<AuthAccount> account) {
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

// Each path through the callback answers once: with the token's refusal, the body's refusal or the
// outcome of the store.
void UsersHandler::update(const ApiRequest& req, const Reply& reply) {
    // The body is checked here, on the thread that read it, while the token is looked up; a refused
    // token is still answered before a refused body.
    std::optional<ApiResponse> refusedBody;
    std::optional<std::string> sentEmail;
    // A profile is a few KiB; this holds even when the server's general body limit is raised.
    if (req.body.size() > kMaxProfileBytes) {
        // The size is tested first, so the depth check and the scan never walk more than the
        // limit.
        refusedBody = ApiResponse::error(413, "profile larger than 64 KiB");
    } else if (!JsonBody::depthWithin(req.body, JsonBody::kMaxDepth)) {
        // The number in this text is written out by hand and has to follow JsonBody::kMaxDepth.
        refusedBody = malformed("profile nested too deeply (more than 256 levels)");
    } else {
        // Checked in one pass without building the document; only a profile under another e-mail is built.
        auto scan = JsonBody::scanObject(req.body, "email");
        if (!scan.object) {
            refusedBody = malformed("profile must be a JSON object");
        } else {
            sentEmail = std::move(scan.value);
        }
    }
    // The callback can run after req is gone, so it needs its own copy of the body. A refused body
    // is not stored and is not copied.
    std::string body = refusedBody ? std::string() : req.body;
    sessions_.authenticateAccountThen(
        req.header("auth"), /*withProfile=*/false,
        [this, reply, refusedBody = std::move(refusedBody), sentEmail = std::move(sentEmail),
         body = std::move(body)](Result<AuthAccount> account) {
            if (!account.ok()) return reply(ApiResponse::refused(account.refusal));
            if (refusedBody) return reply(*refusedBody);
            accounts_.storeProfileThen(*account.value, body, sentEmail, [reply](const Result<Done>& done) {
                reply(done.ok() ? ok() : ApiResponse::refused(done.refusal));
            });
        });
}

ApiResponse UsersHandler::time(const ApiRequest&) {
    // The date and time are digits and separators, so they need no escaping.
    const LocalTime now = zone_.local(clock_.now());
    std::string reply;
    // The literal pieces before the tail take 14 characters, which leaves 18 of the 32 for the
    // date and time. Longer text would only make the string grow.
    reply.reserve(32 + timeReplyTail_.size());
    reply += R"({"TimeMx":")";
    reply += now.dateText();
    reply += '/';
    reply += now.timeText();
    // Closes the time's string and adds the comma that joins it to the tail, which begins with a
    // quoted key.
    reply += R"(",)";
    reply += timeReplyTail_;
    return ApiResponse::json(200, std::move(reply));
}

}  // namespace paso::server
