#pragma once

namespace paso::server {

struct CommandLine;

// The operator command `server coupons add|list|remove`, on the same database as the service.
class CouponCommand {
public:
    static int run(const CommandLine& commandLine);
};

}  // namespace paso::server
