/*
 * Starts the backend by building its parts in dependency order as locals of one function, then
 * blocks in the HTTP server until it stops. Storage and clock come first, the services use them,
 * the handlers use the services, and the router collects the handlers' routes for the server. The
 * parts are passed to one another directly, so the order of declaration also sets the teardown:
 * what is declared later is destroyed earlier. A background thread purges stale rows from the same
 * storage while requests are served.
 */
#include "ServerApp.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "ServerSettings.h"
#include "api/Router.h"
#include "handlers/AccountDataHandler.h"
#include "handlers/HealthHandler.h"
#include "handlers/ResetPageHandler.h"
#include "handlers/RewardsHandler.h"
#include "handlers/UsersHandler.h"
#include "handlers/WristbandHandler.h"
#include "http/HttpServer.h"
#include "services/AccountDataService.h"
#include "services/AccountService.h"
#include "services/CouponService.h"
#include "services/Mailer.h"
#include "services/PasswordHasher.h"
#include "services/RateLimiter.h"
#include "services/RequestMetrics.h"
#include "services/ServerClock.h"
#include "services/SessionService.h"
#include "services/TimeZone.h"
#include "services/WristbandService.h"
#include "storage/Storage.h"

namespace paso::server {

namespace {

// Drops expired tokens, day-old login failures and undelivered mail whose link has expired, once an hour.
class TokenJanitor {
public:
    // The first purge runs at once, not after an hour, because the loop tests its condition at the
    // end. The thread keeps references to storage and clock, so both must outlive this object.
    TokenJanitor(Storage& storage, const ServerClock& clock, std::int64_t mailLifetime)
        : thread_([this, &storage, &clock, mailLifetime] {
              constexpr std::int64_t kFailureMemory = std::int64_t{24} * 3600;
              std::unique_lock lock(mutex_);
              do {
                  // The purge runs without the mutex, so the destructor can set the flag
                  // meanwhile; it still waits in join() for a running purge to end.
                  lock.unlock();
                  const auto now = clock.now();
                  // Cutoffs are in seconds: with now = 1,000,000 and a mail lifetime of 3,600 they
                  // are 913,600 for login failures and 996,400 for mail.
                  storage.purgeExpired(now, now - kFailureMemory, now - mailLifetime);
                  // Returns the predicate's value: false after a quiet hour, which purges again,
                  // and true on a stop. The predicate is tested before sleeping, so a stop set
                  // during a purge is not missed.
                  lock.lock();
              } while (!wake_.wait_for(lock, std::chrono::hours(1), [this] { return stopping_; }));
          }) {}
    ~TokenJanitor() {
        {
            // Setting the flag under the mutex keeps the wake-up from falling between the thread's
            // test of it and its sleep.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    // Declared last because the thread starts in the constructor and uses the three members above,
    // which must already exist.
    std::thread thread_;
};

}  // namespace

// Each failed start step returns 1 before anything is served. The storage lane count is a quarter
// of the worker threads held between 2 and 8: 4 workers give 2, 16 give 4, 64 give 8.
int ServerApp::run(const ServerSettings& requested) {
    // The services read these; the port is replaced by the bound one before the first request.
    ServerSettings settings = requested;
    if (!settings.clockOffsetFile.empty()) {
        spdlog::warn("TEST CLOCK: the clock is moved by the seconds in {}; never use this in production",
                     settings.clockOffsetFile);
    }
    const ServerClock clock(settings.clockOffsetFile);
    const auto zone = TimeZone::load(settings.timeZone, settings.zoneinfoDir);
    if (!zone) return 1;
    // A few lane threads keep a round trip and a disk flush always under way while the next requests
    // gather; more would only split them into smaller batches.
    const auto storage = openStorage(settings.database, settings.workerThreads + settings.hashThreads,
                                     settings.ioThreads, std::clamp(settings.workerThreads / 4, 2, 8));
    if (!storage) return 1;

    PasswordHasher hasher(settings.hashThreads);
    RateLimiter limiter;
    Mailer mailer(
        *storage, clock,
        SmtpSettings{settings.smtpUrl, settings.smtpFrom, settings.smtpUser, settings.smtpPassword});
    SessionService sessions(*storage, clock, settings.authLifetime, settings.refreshLifetime,
                            settings.sessionLifetime);
    AccountService accounts(*storage, clock, hasher, limiter, sessions, mailer, settings);
    WristbandService days(
        *storage, clock, *zone,
        UploadLimits{settings.maxUploadSteps, settings.maxUploadDistance, settings.maxUploadCalories,
                     settings.uploadDaysBack, settings.maxDaySteps});
    CouponService coupons(*storage, clock, *zone);

    AccountDataService accountData(*storage, clock, hasher, limiter, sessions, settings);
    UsersHandler users(accounts, sessions, clock, *zone);
    WristbandHandler wristband(days, sessions);
    RewardsHandler rewards(coupons, sessions, settings.couponPath);
    ResetPageHandler resetPage(accounts);
    RequestMetrics metrics;
    HealthHandler health(*storage, metrics);
    Router router;
    AccountDataHandler accountDataHandler(accountData);
    router.add(metrics.instrument(users.routes()));
    router.add(metrics.instrument(accountDataHandler.routes()));
    router.add(metrics.instrument(wristband.routes()));
    router.add(metrics.instrument(rewards.routes()));
    router.add(metrics.instrument(resetPage.routes()));
    // Added without instrument(), so health requests do not go through the metrics wrapper.
    router.add(health.routes());

    HttpOptions options;
    options.ioThreads = settings.ioThreads;
    options.workerThreads = settings.workerThreads;
    options.hashThreads = settings.hashThreads;
    options.readsWait = storage->readsWait();
    options.hashQueueLimit = settings.hashQueueLimit;
    options.maxConnections = settings.maxConnections;
    options.maxConnectionsPerAddress = settings.maxConnectionsPerAddress;
    options.trustedProxy = settings.trustedProxy;
    options.bodyLimit = settings.bodyLimit;
    options.headerLimit = settings.headerLimit;
    options.readTimeout = std::chrono::seconds(settings.readTimeout);
    options.writeTimeout = std::chrono::seconds(settings.writeTimeout);
    HttpServer server(router, options);
    if (!server.listen(settings.host, static_cast<unsigned short>(settings.port))) return 1;
    // With port 0 the system picks the number, so it is known only after listen().
    settings.port = server.port();
    // Started only once the port is bound, and destroyed first on return, so its thread is joined
    // while storage and clock still exist.
    TokenJanitor janitor(*storage, clock, settings.resetLifetime);

    // Flushed by hand because stdout is usually block-buffered when piped, and run() below would
    // hold the line back from a process waiting for it.
    std::printf("listening on %s:%u\n", settings.host.c_str(), static_cast<unsigned>(server.port()));
    std::fflush(stdout);
    spdlog::info("serving in time zone {} with {} I/O threads", zone->name(), settings.ioThreads);
    server.run();
    spdlog::info("stopped");
    return 0;
}

}  // namespace paso::server
