/*
 * Turns the command line into an options object and hands it to the game, whose result becomes the
 * exit code. The parser writes straight into the fields of that object, so an option left out
 * keeps its default.
 */
#include <CLI/CLI.hpp>

#include "app/GameApp.h"

// An exception that escapes main ends the game, which is what it should do.
int main(int argc, char** argv) {  // NOLINT(bugprone-exception-escape)
    paso::game::AppOptions options;
    CLI::App cli{"Paso a Paso: the game"};
    cli.add_flag("--headless", options.headless, "Run without a window, on the virtual clock");
    cli.add_option("--data-dir", options.dataDir,
                   "The private data folder (default: PASO_DATA_DIR or XDG data home)");
    cli.add_option("--assets-dir", options.assetsDir,
                   "The packaged assets folder (default: assets beside the game)");
    cli.add_option("--scene", options.scene, "Start in this scene instead of the first one");
    // A negative count fails in the parser, so the game never receives one.
    cli.add_option("--frames", options.frames, "Run this many frames, then quit")
        ->check(CLI::NonNegativeNumber);
#if PASO_AUTOMATION_PORT
    cli.add_option("--automation", options.automation,
                   "Automation port: stdio or a loopback TCP port (0 picks one)");
    cli.add_option(
        "--screenshot-dir", options.screenshotDir,
        "Folder the automation port writes screenshots in (default: screenshots in the data folder)");
#endif
    cli.add_option("--band-config", options.bandConfig,
                   "JSON file of what the simulated band reports; re-read when it changes");
    cli.add_option(
        "--clock-offset-file", options.clockOffsetFile,
        "Tests only: seconds in this file (re-read on every read) move the phone's clock and calendar");
    cli.add_option("--api", options.api, "Base address of the backend, ending with / (tools and tests)");
    cli.add_option("--coupons", options.coupons,
                   "Address of the coupon service's reward list (tools and tests)");
    // The macro returns from main itself on a bad option or on --help, so in those cases no
    // GameApp is constructed.
    CLI11_PARSE(cli, argc, argv);
    // The options are moved because nothing reads them afterwards; the temporary GameApp lives
    // until Run has returned.
    return paso::game::GameApp(std::move(options)).Run();
}
