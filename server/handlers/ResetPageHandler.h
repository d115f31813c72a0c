#pragma once

#include <vector>

#include "api/Router.h"

namespace paso::server {

class AccountService;

// The small web page a reset link opens: a form for the new password, and its submission.
class ResetPageHandler {
public:
    explicit ResetPageHandler(AccountService& accounts);

    std::vector<Route> routes();

private:
    ApiResponse form(const ApiRequest& req);
    ApiResponse submit(const ApiRequest& req);

    AccountService& accounts_;
};

}  // namespace paso::server
