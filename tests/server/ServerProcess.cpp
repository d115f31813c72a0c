/*
 * Runs the server binary as a child process for tests, either as a background server or as a
 * command run to its end. Both ways go through spawn; the constructor then reads stdout up to the
 * line naming the port, while runCommand collects it until it closes. pid_ is positive only while
 * a child is left to reap, which stop, kill9 and the destructor rely on.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace paso::server::test {

namespace {

pid_t spawn(const std::vector<std::string>& args, int stdoutFd, int stderrFd) {
    std::vector<char*> argv;
    std::string binary = PASO_SERVER_BINARY;
    argv.push_back(binary.data());
    // The strings and argv are built before fork, so the child needs only dup2, execv and _exit.
    std::vector<std::string> copy = args;
    for (auto& a : copy) argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(stdoutFd, STDOUT_FILENO);
        if (stderrFd >= 0) dup2(stderrFd, STDERR_FILENO);
        execv(binary.c_str(), argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and buffered output
        // inherited from the test program.
        _exit(127);
    }
    return pid;
}

}  // namespace

ServerProcess::ServerProcess(std::vector<std::string> args, const std::string& logFile) {
    int out[2];
    if (pipe(out) != 0) return;
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    args.insert(args.begin(), {"--host", "127.0.0.1", "--port", "0"});
    pid_ = spawn(args, out[1], log);
    // With the parent's write end still open, a child that died early would not show up as end of
    // file.
    close(out[1]);
    if (log >= 0) close(log);
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (poll(&p, 1, 200) <= 0) continue;
        char c = 0;
        if (read(out[0], &c, 1) != 1) break;
        if (c == '\n') break;
        line += c;
    }
    close(out[0]);
    const auto colon = line.rfind(':');
    if (line.rfind("listening on ", 0) == 0 && colon != std::string::npos) {
        port_ = static_cast<unsigned short>(std::atoi(line.c_str() + colon + 1));
    }
}

ServerProcess::~ServerProcess() { stop(); }

std::string ServerProcess::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

int ServerProcess::stop() {
    if (pid_ <= 0) return -1;
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void ServerProcess::kill9() {
    if (pid_ <= 0) return;
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
}

int ServerProcess::runCommand(const std::vector<std::string>& args, std::string& out) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    const int devNull = open("/dev/null", O_WRONLY);
    const pid_t pid = spawn(args, pipeFds[1], devNull);
    close(pipeFds[1]);
    if (devNull >= 0) close(devNull);
    // Drained before waitpid: a child with more output than the pipe holds would otherwise block
    // while the parent waits for it.
    char buf[4096];
    ssize_t n = 0;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace paso::server::test
