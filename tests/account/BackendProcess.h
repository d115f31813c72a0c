/*
 * Starts the backend as a child process, learns its port from the first line of its output and
 * probes that port until it accepts. A child that gives no such line or does not accept in time
 * leaves baseUrl_ empty, so callers have to ask Started() before they use BaseUrl().
 * SetClockOffset reaches the running child through a file, and Stop ends the child and waits for
 * it.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace paso::test {

// The real backend on a free loopback port with its own SQLite file and a clock-offset file the
// test writes to move the backend's time forward. Stopped with SIGTERM at the end.
class BackendProcess {
public:
    BackendProcess(const std::string& binary, const std::filesystem::path& folder)
        : clockFile_(folder / "clock-offset") {
        SetClockOffset(0);
        int out[2];
        if (::pipe(out) != 0) return;
        const std::string database = (folder / "backend.db").string();
        const std::string log = (folder / "backend.log").string();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            if (std::FILE* err = std::fopen(log.c_str(), "w")) ::dup2(::fileno(err), STDERR_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            // Port 0 lets the system choose a free port, which is why the number has to be read
            // back from the output.
            std::vector<std::string> args = {
                binary,       "--host", "127.0.0.1",           "--port",           "0",
                "--database", database, "--clock-offset-file", clockFile_.string()};
            // execv needs a null-terminated array of pointers; they point into args, which must
            // not change from here on.
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(binary.c_str(), argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // The first line is "listening on HOST:PORT".
        std::string line;
        // Reading a byte at a time stops right after the newline. A child that dies early ends the
        // loop too, since the parent has closed its own write end.
        char c;
        while (::read(out[0], &c, 1) == 1 && c != '\n') line += c;
        // Kept open until Stop: with no reader left, a later write by the child to its stdout
        // would raise SIGPIPE.
        stdout_ = out[0];
        const std::size_t colon = line.rfind(':');
        if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos) return;
        const int port = std::stoi(line.substr(colon + 1));
        // The port is announced before the service accepts: wait until a connection goes through.
        for (int attempt = 0; attempt < 200 && !Accepts(port); ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        // The 200 tries, 25 ms apart, allow the service about five seconds.
        if (Accepts(port)) baseUrl_ = "http://127.0.0.1:" + std::to_string(port) + "/";
    }
    ~BackendProcess() { Stop(); }
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    bool Started() const { return !baseUrl_.empty(); }
    // The base address, ending with "/".
    const std::string& BaseUrl() const { return baseUrl_; }

    void SetClockOffset(long long seconds) { std::ofstream(clockFile_, std::ios::trunc) << seconds << "\n"; }

    void Stop() {
        // kill with a pid of -1 would signal every process the user may signal, so a failed fork
        // or an earlier Stop must not get past this test.
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
            pid_ = -1;
        }
        if (stdout_ >= 0) ::close(stdout_);
        stdout_ = -1;
    }

private:
    static bool Accepts(int port) {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(fd);
        return ok;
    }

    std::filesystem::path clockFile_;
    pid_t pid_ = -1;
    int stdout_ = -1;
    std::string baseUrl_;
};

}  // namespace paso::test
