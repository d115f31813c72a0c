/*
 * Gives each caller of testDatabase a new, empty database on one PostgreSQL cluster shared by the
 * whole test run. The cluster registers itself with GoogleTest during static initialization, so
 * its SetUp runs before the first test and its TearDown after the last. A failed setup does not
 * fail the run: the reason is kept, and later callers get it together with an empty URL, on which
 * they can skip.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <pqxx/pqxx>

#include "TestBackend.h"

namespace paso::server::test {

namespace {

constexpr const char* kBinaries = "/usr/lib/postgresql/15/bin";

// Keeps a path or option string as one word for the shell behind std::system; s itself must hold
// no single quote.
std::string quote(const std::string& s) { return "'" + s + "'"; }

// A throw-away PostgreSQL cluster for this test run: its own folder, reachable only through a unix
// socket in that folder, so it never collides with another cluster or opens a network port.
class PostgresCluster : public ::testing::Environment {
public:
    void SetUp() override {
        if (!std::filesystem::exists(std::string(kBinaries) + "/initdb")) {
            skipReason_ = std::string("PostgreSQL 15 binaries not found in ") + kBinaries;
            return;
        }
        dir_ = std::make_unique<TempDir>();
        // Gives 20000 to 39999, for example 25123 for process 45123. With TCP off, the number only
        // becomes part of the socket's file name.
        port_ = 20000 + static_cast<int>(getpid() % 20000);
        const bool root = geteuid() == 0;
        if (root) {
            // The server refuses to run as root: the cluster belongs to the postgres user.
            chmod(dir_->path().c_str(), 0755);
            // The folder is still empty here, so handing over the folder alone is enough for
            // initdb to create its data inside it as postgres.
            if (std::system(("chown postgres " + quote(dir_->path())).c_str()) != 0) {
                skipReason_ = "cannot hand the cluster folder to the postgres user";
                return;
            }
        }
        const std::string as = root ? "runuser -u postgres -- " : "";
        const std::string data = dir_->file("data");
        // Trust authentication is why the URLs below carry a user but no password.
        const std::string init = as + kBinaries + "/initdb -D " + quote(data) +
                                 " -U postgres -A trust -E UTF8 --locale=C.UTF-8 > " +
                                 quote(dir_->file("initdb.log")) + " 2>&1";
        if (std::system(init.c_str()) != 0) {
            skipReason_ = "initdb failed, see " + dir_->file("initdb.log");
            return;
        }
        // -w waits until the server accepts connections, so newDatabase can connect at once. The
        // inner quotes pass all server options to -o as a single argument.
        const std::string start = as + kBinaries + "/pg_ctl -D " + quote(data) + " -w -l " +
                                  quote(dir_->file("postgres.log")) + " -o " +
                                  quote("-c listen_addresses= -c unix_socket_directories=" + dir_->path() +
                                        " -p " + std::to_string(port_)) +
                                  " start > /dev/null 2>&1";
        if (std::system(start.c_str()) != 0) {
            skipReason_ = "pg_ctl start failed, see " + dir_->file("postgres.log");
            return;
        }
        started_ = true;
    }

    void TearDown() override {
        if (started_) {
            const std::string as = geteuid() == 0 ? "runuser -u postgres -- " : "";
            // Fast mode disconnects remaining sessions instead of waiting for them, and -w returns
            // only once the server is down. The folder with its data and socket must not be
            // released earlier.
            std::system((as + kBinaries + "/pg_ctl -D " + quote(dir_->file("data")) +
                         " -m fast -w stop > /dev/null 2>&1")
                            .c_str());
        }
        dir_.reset();
    }

    std::string newDatabase(std::string& skipReason) {
        if (!started_) {
            skipReason = skipReason_;
            return {};
        }
        const std::string name = "paso_test_" + std::to_string(++counter_);
        try {
            // CREATE DATABASE needs an existing database to connect to, here the one initdb makes,
            // and cannot run inside a transaction block, hence the nontransaction.
            pqxx::connection c(url("postgres"));
            pqxx::nontransaction w(c);
            w.exec("CREATE DATABASE " + name);
        } catch (const std::exception& e) {
            skipReason = std::string("cannot create a test database: ") + e.what();
            return {};
        }
        return url(name);
    }

private:
    std::string url(const std::string& db) const {
        // libpq takes a host that begins with a slash as the folder of a unix socket.
        return "postgresql:///" + db + "?host=" + dir_->path() + "&port=" + std::to_string(port_) +
               "&user=postgres";
    }

    std::unique_ptr<TempDir> dir_;
    int port_ = 0;
    bool started_ = false;
    std::string skipReason_;
    std::atomic<int> counter_{0};
};

PostgresCluster* cluster() {
    // GoogleTest owns and deletes the environment, so only a plain pointer is kept. The static
    // registers it once, whoever calls first.
    static PostgresCluster* c =
        static_cast<PostgresCluster*>(::testing::AddGlobalTestEnvironment(new PostgresCluster));
    return c;
}

// Registers the cluster before main() runs the tests.
[[maybe_unused]] PostgresCluster* const registered = cluster();

}  // namespace

std::string testDatabase(const TempDir&, std::string& skipReason) {
    return cluster()->newDatabase(skipReason);
}

}  // namespace paso::server::test
