/*
 * Serves the export and the deletion of an account. Both handlers pass the auth header and the
 * client's address to AccountDataService, then answer with a success body or, through
 * ApiResponse::refused, with the refusal.
 */
#include "handlers/AccountDataHandler.h"

#include "api/JsonBody.h"
#include "services/AccountDataService.h"

namespace paso::server {

AccountDataHandler::AccountDataHandler(AccountDataService& service) : service_(service) {}

std::vector<Route> AccountDataHandler::routes() {
    // The routes capture this, so the handler must outlive them.
    auto bind = [this](ApiResponse (AccountDataHandler::*f)(const ApiRequest&)) {
        return [this, f](const ApiRequest& r) { return (this->*f)(r); };
    };
    return {
        {"GET", "/v1/users/export", Lane::Quick, bind(&AccountDataHandler::exportData)},
        // The password is checked again, on the hashing lane.
        {"DELETE", "/v1/users/account", Lane::PasswordHash, bind(&AccountDataHandler::deleteAccount)},
    };
}

ApiResponse AccountDataHandler::exportData(const ApiRequest& req) {
    const auto data = service_.exportData(req.header("auth"), req.remoteAddress);
    if (!data.ok()) return ApiResponse::refused(data.refusal);
    ApiResponse r = ApiResponse::json(200, *data.value);
    // Makes a browser save the reply as a file instead of showing it.
    r.headers.emplace_back("Content-Disposition", "attachment; filename=\"paso-a-paso-datos.json\"");
    return r;
}

ApiResponse AccountDataHandler::deleteAccount(const ApiRequest& req) {
    const auto body = JsonBody::parseObject(req.body);
    // A body that is no JSON object and a missing or non-string password both reach the service as
    // no password, and the service decides the answer.
    const auto password = body ? JsonBody::string(*body, "password") : std::nullopt;
    const auto done = service_.deleteAccount(req.header("auth"), password, req.remoteAddress);
    return done.ok() ? ApiResponse::json(200, R"({"code":200,"message":"OK"})")
                     : ApiResponse::refused(done.refusal);
}

}  // namespace paso::server
