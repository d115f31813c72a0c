#pragma once

#include <string>
#include <vector>

#include "api/Router.h"
#include "services/Refusal.h"

namespace paso::server {

class AccountService;
class SessionService;
class ServerClock;
class TimeZone;
struct AuthAccount;

// Routes under v1/users/: parse and type-check the body, call the account and session services.
class UsersHandler {
public:
    UsersHandler(AccountService& accounts, SessionService& sessions, const ServerClock& clock,
                 const TimeZone& zone);

    std::vector<Route> routes();

private:
    ApiResponse signup(const ApiRequest& req);
    ApiResponse login(const ApiRequest& req);
    ApiResponse reset(const ApiRequest& req);
    // The account's profile: read on the calling thread, or (accountLater) without waiting for the database.
    ApiResponse account(const ApiRequest& req);
    void accountLater(const ApiRequest& req, const Reply& reply);
    static ApiResponse profileReply(Result<AuthAccount> account);
    ApiResponse refreshToken(const ApiRequest& req);
    ApiResponse logout(const ApiRequest& req);
    void update(const ApiRequest& req, const Reply& reply);
    ApiResponse time(const ApiRequest& req);

    AccountService& accounts_;
    SessionService& sessions_;
    const ServerClock& clock_;
    const TimeZone& zone_;
    // The time reply's fixed part after the time itself, as JSON: made once, not per request.
    std::string timeReplyTail_;
};

}  // namespace paso::server
