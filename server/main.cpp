#include <curl/curl.h>
#include <sodium.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <cstdio>

#include "ServerApp.h"
#include "ServerSettings.h"
#include "services/CouponCommand.h"

int main(int argc, char** argv) {
    using namespace paso::server;
    const CommandLine cl = parseCommandLine(argc, argv);
    if (cl.command == ServerCommand::Exit) return cl.exitCode;

    // Logs go to stderr: the first line of stdout is the "listening on" line that tools wait for.
    spdlog::set_default_logger(spdlog::stderr_color_mt("server"));
    spdlog::set_level(spdlog::level::from_str(cl.settings.logLevel));
    if (sodium_init() < 0) {
        spdlog::critical("libsodium cannot start");
        return 1;
    }
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const int code =
        cl.command == ServerCommand::Serve ? ServerApp::run(cl.settings) : CouponCommand::run(cl);
    curl_global_cleanup();
    return code;
}
