/*
 * Turns the command line and the environment into one CommandLine value that says what to run,
 * with which settings, and which exit code to use if nothing should run. Options are bound
 * straight to the fields of that value, so parsing fills them in and fields without input keep
 * their defaults. Validators belong to the options and do their work during the parse. Only after
 * a successful parse are the mail password read and the command chosen from the subcommand that
 * was seen.
 */
#include "ServerSettings.h"

#include <CLI/CLI.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <cstdlib>

namespace paso::server {

namespace {

// Accepts an IPv4 or IPv6 address and rewrites it in the form the server prints a peer's address in.
std::string normalizeAddress(std::string& text) {
    // Sized for the larger family: an IPv6 address takes 16 bytes, and an IPv4 address uses just
    // the first 4.
    unsigned char bytes[sizeof(in6_addr)];
    char out[INET6_ADDRSTRLEN];
    for (const int family : {AF_INET, AF_INET6}) {
        // A text that does not fit the first family is tried as the second. Converting to bytes
        // and back gives one spelling per address: 2001:DB8:0:0:0:0:0:1 becomes 2001:db8::1.
        if (inet_pton(family, text.c_str(), bytes) == 1 && inet_ntop(family, bytes, out, sizeof out)) {
            // The parser hands its own string in by reference, so this replaces the value that is
            // stored. An empty result means accepted; a non-empty one is the error message.
            text = out;
            return {};
        }
    }
    return "'" + text + "' is not an IP address";
}

}  // namespace

// The options hold references into cl, so cl must stay in place until the parse is over. A new
// setting needs its field in ServerSettings and its option here, registered before app.parse().
CommandLine parseCommandLine(int argc, char** argv) {
    CommandLine cl;
    ServerSettings& s = cl.settings;
    CLI::App app{"Backend service of the game: accounts, profiles, wristband days, server time and coupons."};
    // No subcommand at all is valid and means serving.
    app.require_subcommand(0, 1);

    // The environment variable counts only when the option is absent: --host wins over PASO_HOST.
    // capture_default_str() copies the field's present value into the help text, so the default is
    // written once, in ServerSettings.
    app.add_option("--host", s.host, "Address to listen on")->envname("PASO_HOST")->capture_default_str();
    // For 0, ServerApp::run puts the port actually bound into its own copy of the settings.
    app.add_option("--port", s.port, "Port to listen on; 0 picks a free one")
        ->envname("PASO_PORT")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--database", s.database, "SQLite file path, or a postgresql:// URL")
        ->envname("PASO_DATABASE")
        ->capture_default_str();
    app.add_option("--time-zone", s.timeZone, "Time zone of 'today' and of users/time")
        ->envname("PASO_TIME_ZONE")
        ->capture_default_str();
    app.add_option("--zoneinfo-dir", s.zoneinfoDir, "Folder of the time-zone database")
        ->envname("PASO_ZONEINFO_DIR")
        ->capture_default_str();
    app.add_option("--log-level", s.logLevel, "trace, debug, info, warn, error or off")
        ->envname("PASO_LOG_LEVEL")
        ->check(CLI::IsMember({"trace", "debug", "info", "warn", "error", "critical", "off"}))
        ->capture_default_str();
    app.add_option("--coupon-path", s.couponPath,
                   "Path prefix of the coupon service (followed by v1/rewards)")
        ->envname("PASO_COUPON_PATH")
        ->capture_default_str();
    // The help text spells the default out by hand because it depends on the host and port, so
    // there is no fixed value to capture.
    app.add_option("--public-url", s.publicUrl, "Base address put in reset links (default http://HOST:PORT/)")
        ->envname("PASO_PUBLIC_URL");
    // Left empty in normal use; ServerApp::run logs a warning whenever it is set.
    app.add_option("--clock-offset-file", s.clockOffsetFile,
                   "TESTS ONLY: file holding seconds added to the service's clock")
        ->envname("PASO_CLOCK_OFFSET_FILE");
    app.add_option("--auth-lifetime", s.authLifetime, "Seconds an auth token lives")
        ->envname("PASO_AUTH_LIFETIME")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--refresh-lifetime", s.refreshLifetime, "Seconds a refresh token lives")
        ->envname("PASO_REFRESH_LIFETIME")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    // Also sets how long undelivered mail is kept: ServerApp hands this value to its hourly purge
    // as the mail lifetime.
    app.add_option("--reset-lifetime", s.resetLifetime, "Seconds a password-reset link lives")
        ->envname("PASO_RESET_LIFETIME")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--session-lifetime", s.sessionLifetime,
                   "Seconds a session lives from its login on, refreshes included")
        ->envname("PASO_SESSION_LIFETIME")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--io-threads", s.ioThreads, "Threads doing network I/O")
        ->envname("PASO_IO_THREADS")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();
    // Besides the HTTP server, storage depends on this number: it is added to the hash threads, at
    // most 256 + 64 = 320, and a quarter of it sets the lane count.
    app.add_option("--worker-threads", s.workerThreads, "Threads running requests")
        ->envname("PASO_WORKER_THREADS")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();
    app.add_option("--hash-threads", s.hashThreads, "Password hashes running at once")
        ->envname("PASO_HASH_THREADS")
        ->check(CLI::Range(1, 64))
        ->capture_default_str();
    app.add_option("--hash-queue-limit", s.hashQueueLimit, "Password requests waiting before 503")
        ->envname("PASO_HASH_QUEUE_LIMIT")
        ->check(CLI::Range(1, 100000))
        ->capture_default_str();
    app.add_option("--max-connections", s.maxConnections, "Open connections accepted at once")
        ->envname("PASO_MAX_CONNECTIONS")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--max-connections-per-address", s.maxConnectionsPerAddress,
                   "Open connections accepted from one client address")
        ->envname("PASO_MAX_CONNECTIONS_PER_ADDRESS")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    // The validator rewrites as well as checks, so an address given on the command line is stored
    // in its normalized spelling.
    app.add_option(
           "--trusted-proxy", s.trustedProxy,
           "Address of a reverse proxy: the client address of its requests comes from X-Forwarded-For")
        ->envname("PASO_TRUSTED_PROXY")
        ->check(CLI::Validator(normalizeAddress, "IP address"));
    // From 1 KiB to 16 MiB, which is 16,777,216 bytes; both ends are allowed.
    app.add_option("--body-limit", s.bodyLimit, "Largest request body in bytes (413 above)")
        ->envname("PASO_BODY_LIMIT")
        ->check(CLI::Range(1024, 16 * 1024 * 1024))
        ->capture_default_str();
    app.add_option("--read-timeout", s.readTimeout, "Seconds to receive one whole request")
        ->envname("PASO_READ_TIMEOUT")
        ->check(CLI::Range(1, 3600))
        ->capture_default_str();
    app.add_option("--write-timeout", s.writeTimeout, "Seconds to send one reply")
        ->envname("PASO_WRITE_TIMEOUT")
        ->check(CLI::Range(1, 3600))
        ->capture_default_str();
    app.add_option("--max-upload-steps", s.maxUploadSteps, "Most steps accepted in one wristband upload")
        ->envname("PASO_MAX_UPLOAD_STEPS")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--max-day-steps", s.maxDaySteps, "Most steps a day may add up to")
        ->envname("PASO_MAX_DAY_STEPS")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--max-upload-distance", s.maxUploadDistance, "Largest distance in one upload")
        ->envname("PASO_MAX_UPLOAD_DISTANCE")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    app.add_option("--max-upload-calories", s.maxUploadCalories, "Largest calories in one upload")
        ->envname("PASO_MAX_UPLOAD_CALORIES")
        ->check(CLI::PositiveNumber)
        ->capture_default_str();
    // 0 is allowed and leaves only today. With 3, on the 20th, the oldest day that may be named is
    // the 17th.
    app.add_option(
           "--upload-days-back", s.uploadDaysBack,
           "Days before today that a wristband upload may still name (late uploads of an offline phone)")
        ->envname("PASO_UPLOAD_DAYS_BACK")
        ->check(CLI::Range(0, 60))
        ->capture_default_str();
    app.add_option("--auth-limit-per-address", s.authLimitPerAddress,
                   "Sign-ups, logins and resets per address per minute")
        ->envname("PASO_AUTH_LIMIT_PER_ADDRESS")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--auth-limit-per-account", s.authLimitPerAccount,
                   "Resets and failed logins per e-mail per minute")
        ->envname("PASO_AUTH_LIMIT_PER_ACCOUNT")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--lockout-threshold", s.lockoutThreshold, "Failed logins before a growing delay")
        ->envname("PASO_LOCKOUT_THRESHOLD")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    app.add_option("--smtp-url", s.smtpUrl, "smtp:// or smtps:// server for reset mails (none: outbox only)")
        ->envname("PASO_SMTP_URL");
    app.add_option("--smtp-from", s.smtpFrom, "Sender address of reset mails")->envname("PASO_SMTP_FROM");
    // The password has no option of its own, since command-line arguments can show up in process
    // listings; it is read from the environment after the parse.
    app.add_option("--smtp-user", s.smtpUser, "SMTP user name (password in PASO_SMTP_PASSWORD)")
        ->envname("PASO_SMTP_USER");

    auto* coupons = app.add_subcommand("coupons", "Manage step-reward coupons");
    // Exactly one of add, list and remove must follow, so a bare "coupons" is a parse error and
    // does not start the server.
    coupons->require_subcommand(1);
    // Lets options of the main command stand after the subcommand, as in "coupons add --database
    // game.db". Both levels need it: add passes the unknown option up to coupons, and coupons
    // passes it on to the app.
    coupons->fallthrough();
    auto* add = coupons->add_subcommand("add", "Add a coupon; prints its id");
    add->fallthrough();
    // Shares its field with the positional id of "remove"; the two cannot clash because only one
    // of these subcommands is accepted per run.
    add->add_option("--id", cl.coupon.id, "Coupon id (default: a new random one)");
    add->add_option("--reward-id", cl.coupon.rewardId, "Reward number")
        ->required()
        ->check(CLI::NonNegativeNumber);
    add->add_option("--title", cl.coupon.title, "Description shown to the player")->required();
    add->add_option("--total-steps", cl.coupon.totalSteps, "Step total that earns it")
        ->required()
        ->check(CLI::NonNegativeNumber);
    add->add_option("--total", cl.coupon.total, "Coupons available")
        ->required()
        ->check(CLI::NonNegativeNumber);
    add->add_option("--expiration-date", cl.coupon.expirationDate, "Last day, YYYY-MM-DD")->required();
    auto* list = coupons->add_subcommand("list", "List every coupon");
    list->fallthrough();
    auto* remove = coupons->add_subcommand("remove", "Remove a coupon by id");
    remove->fallthrough();
    remove->add_option("id", cl.coupon.id, "Coupon id")->required();

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // A request for help arrives here as an exception too. app.exit() prints the help or the
        // error and returns the code, 0 for help and non-zero for an error. The settings may be
        // only partly filled by then, so the caller should look at the exit code alone.
        cl.command = ServerCommand::Exit;
        cl.exitCode = app.exit(e);
        return cl;
    }
    // getenv returns null for an unset variable, which must not be assigned to a string; the field
    // then keeps its default.
    if (const char* pw = std::getenv("PASO_SMTP_PASSWORD")) s.smtpPassword = pw;
    // The pointers belong to app, so they are read before it goes out of scope. Since "coupons"
    // insists on one of its three subcommands, reaching the last branch means that no subcommand
    // was given.
    if (add->parsed()) {
        cl.command = ServerCommand::CouponsAdd;
    } else if (list->parsed()) {
        cl.command = ServerCommand::CouponsList;
    } else if (remove->parsed()) {
        cl.command = ServerCommand::CouponsRemove;
    } else {
        cl.command = ServerCommand::Serve;
    }
    return cl;
}

}  // namespace paso::server
