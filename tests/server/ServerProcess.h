#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace paso::server::test {

// The real server binary started on a free loopback port (--port 0); the port is read from its first
// line of output. Its log goes to logFile.
class ServerProcess {
public:
    ServerProcess(std::vector<std::string> args, const std::string& logFile);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    bool started() const { return port_ != 0; }
    unsigned short port() const { return port_; }
    std::string baseUrl() const;

    // SIGTERM and wait; the exit status.
    int stop();
    // SIGKILL and wait: the crash case.
    void kill9();

    // Runs the binary to completion (for operator commands); its stdout and exit status.
    static int runCommand(const std::vector<std::string>& args, std::string& out);

private:
    pid_t pid_ = -1;
    unsigned short port_ = 0;
};

}  // namespace paso::server::test
