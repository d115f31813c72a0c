#pragma once

#include <vector>

#include "api/Router.h"

namespace paso::server {

class AccountDataService;

// GET users/export and DELETE users/account: a parent takes the account's data out or deletes it.
class AccountDataHandler {
public:
    explicit AccountDataHandler(AccountDataService& service);

    std::vector<Route> routes();

private:
    ApiResponse exportData(const ApiRequest& req);
    ApiResponse deleteAccount(const ApiRequest& req);

    AccountDataService& service_;
};

}  // namespace paso::server
