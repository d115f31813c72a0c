#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <thread>

namespace paso::server {

// Every setting of the service; each has a command-line flag and an environment variable.
struct ServerSettings {
    static int cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

    std::string host = "127.0.0.1";
    int port = 8080;
    std::string database = "server.db";
    std::string timeZone = "America/Mexico_City";
    std::string zoneinfoDir = "/usr/share/zoneinfo";
    std::string logLevel = "info";
    std::string couponPath = "/coupons/";
    std::string publicUrl;  // base of the reset links; empty means http://host:port/
    std::string clockOffsetFile;

    std::int64_t authLifetime = 3600;
    std::int64_t refreshLifetime = std::int64_t{30} * 24 * 3600;
    std::int64_t resetLifetime = 3600;
    std::int64_t sessionLifetime =
        std::int64_t{90} * 24 * 3600;  // from the login on, however often it is refreshed

    // One I/O thread and one worker per core: reads run on the I/O threads, and a worker waiting for
    // a commit shares it with the others waiting at that moment.
    int ioThreads = cores();
    int workerThreads = cores();
    // Each hash takes 64 MiB while it runs.
    int hashThreads = std::clamp(cores() / 2, 2, 8);
    int hashQueueLimit = 256;
    int maxConnections = 10000;
    int maxConnectionsPerAddress = 256;
    std::string trustedProxy;  // a reverse proxy's address; its X-Forwarded-For names the client
    std::size_t bodyLimit = std::size_t{64} * 1024;
    std::size_t headerLimit = std::size_t{8} * 1024;
    int readTimeout = 10;   // seconds to receive one whole request, idle keep-alive included
    int writeTimeout = 10;  // seconds to send one reply

    std::int64_t maxUploadSteps = 200000;
    std::int64_t maxDaySteps = 100000;
    double maxUploadDistance = 1000000;
    double maxUploadCalories = 1000000;
    std::int64_t uploadDaysBack = 30;

    int authLimitPerAddress = 30;  // sign-ups, logins and resets per address per minute
    int authLimitPerAccount = 10;  // resets and failed logins per e-mail per minute
    int lockoutThreshold = 5;      // failed logins per e-mail and address before each adds a growing delay

    std::string smtpUrl;
    std::string smtpFrom;
    std::string smtpUser;
    std::string smtpPassword;  // environment only: a flag would show it in the process list
};

struct CouponArguments {
    std::string id;
    std::int64_t rewardId = 0;
    std::string title;
    std::int64_t totalSteps = 0;
    std::int64_t total = 0;
    std::string expirationDate;
};

enum class ServerCommand { Serve, CouponsAdd, CouponsList, CouponsRemove, Exit };

struct CommandLine {
    ServerCommand command = ServerCommand::Exit;
    int exitCode = 0;
    ServerSettings settings;
    CouponArguments coupon;
};

CommandLine parseCommandLine(int argc, char** argv);

}  // namespace paso::server
