// One day's way to the backend: the pass's journal write (atomic, synced), the upload with its key to
// the real backend on loopback (which commits before it answers) and the journal's acknowledgement.
// The backend binary is started here on a free port with a fresh SQLite file.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "account/AccountSessionHandler.h"
#include "account/EnvManager.h"
#include "band/ActivityUploader.h"
#include "platform/CalendarClock.h"
#include "platform/Engine.h"
#include "platform/Files.h"
#include "platform/Json.h"
#include "platform/http/HttpClient.h"
#include "profile/PlayerDataController.h"
#include "profile/PlayerRanks.h"

using namespace paso::game;

namespace {

// The backend on a free loopback port, for the whole run.
class Backend {
public:
    explicit Backend(const std::filesystem::path& folder) {
        int out[2];
        if (pipe(out) != 0) return;
        const std::string database = (folder / "server.db").string();
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            const int null = open("/dev/null", O_WRONLY);
            dup2(null, STDERR_FILENO);
            execl(PASO_SERVER_BINARY, PASO_SERVER_BINARY, "--host", "127.0.0.1", "--port", "0", "--database",
                  database.c_str(), "--log-level", "warn", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(out[1]);
        std::string line;
        char c = 0;
        while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
        close(out[0]);
        const std::string prefix = "listening on ";
        if (line.rfind(prefix, 0) == 0) url_ = "http://" + line.substr(prefix.size()) + "/";
    }
    ~Backend() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Url() const { return url_; }

private:
    pid_t pid_ = -1;
    std::string url_;
};

// Steps frames until the condition holds (the web client's replies arrive in frames).
template <class F>
void StepUntil(paso::Engine& engine, F condition) {
    while (!condition()) engine.Step();
}

// One request outside the game, through the engine's web client.
paso::HttpReply Request(paso::Engine& engine, paso::HttpRequest request) {
    paso::HttpPendingReply pending = engine.GetSystem<paso::HttpClient>()->Send(std::move(request));
    StepUntil(engine, [&] { return pending.Done(); });
    return pending.await_resume();
}

// The backend, a signed-in player and the app-wide objects with the journal, made once for the run.
struct Rig {
    Rig()
        : folder(std::filesystem::temp_directory_path() /
                 ("paso-activity-bench-" + std::to_string(getpid()))),
          backend((std::filesystem::create_directories(folder), folder)),
          engine(paso::Clock::Virtual()) {
        if (backend.Url().empty()) return;
        paso::Files::SetDataFolder(folder / "data");
        // The packaged environment file, which the backend address is taken from with it.
        paso::Files::SetAssetsFolder(PASO_BENCH_ASSETS);
        EnvManager::OverrideBaseAddress(backend.Url());
        engine.AddSystem(std::make_unique<paso::HttpClient>());
        const std::string account =
            R"({"name":"Ana","email":"bench@example.com","password":"Pasito-largo-42"})";
        Request(engine,
                {paso::HttpMethod::Post, backend.Url() + "v1/users/signup", {}, account, "application/json"});
        const paso::HttpReply logged = Request(
            engine,
            {paso::HttpMethod::Post, backend.Url() + "v1/users/login", {}, account, "application/json"});
        const auto auth = logged.headers.find("auth");
        if (auth == logged.headers.end()) return;
        paso::Files::WriteAtomic(paso::Files::DataFolder() / "HeaderData.json",
                                 R"({"a":")" + auth->second + R"(","r":"","e":""})");
        paso::GameObject& holder = engine.CreateObject("Persistency");
        holder.AddComponent<PlayerRanks>();
        profile = &holder.AddComponent<PlayerDataController>();
        holder.AddComponent<AccountSessionHandler>();
        holder.AddComponent<EnvManager>();
        uploader = &holder.AddComponent<ActivityUploader>();
        EnvManager* env = holder.GetComponent<EnvManager>();
        StepUntil(engine, [&] { return env->API().has_value(); });
        profile->UpdateUserEmail("bench@example.com");
        reading.account = "bench@example.com";
        reading.band = "C4:7C:8D:6A:3E:21";
        reading.today = paso::CalendarClock::Today();
        reading.yesterday = paso::CalendarClock::DayBefore(reading.today);
        reading.todayTotals = ActivityTotals{};
    }
    ~Rig() { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    Backend backend;
    paso::Engine engine;
    PlayerDataController* profile = nullptr;
    ActivityUploader* uploader = nullptr;
    BandReading reading;
};

Rig* rig = nullptr;

void JournalWriteAndSend(benchmark::State& state) {
    if (!rig || !rig->uploader) {
        state.SkipWithError("the backend did not start or the login failed");
        return;
    }
    for (auto _ : state) {
        ActivityTotals& totals = *rig->reading.todayTotals;
        totals.steps += 100;
        totals.distance += 0.07;
        totals.calories += 4.0;
        if (!rig->uploader->Journal().RecordPass(rig->reading))
            state.SkipWithError("the journal was not written");
        const std::uint64_t ticket = rig->uploader->RequestSend(rig->reading.account);
        StepUntil(rig->engine,
                  [&] { return rig->uploader->State(ticket) != ActivityUploader::SendState::Waiting; });
        if (rig->uploader->State(ticket) != ActivityUploader::SendState::Stored)
            state.SkipWithError("not stored");
        state.PauseTiming();
        // The stored entry is applied and leaves the journal (the conversion's profile upload is not timed).
        rig->uploader->Apply(rig->reading.account, ActivityUploader::Which::Stored);
        paso::HttpClient* http = rig->engine.GetSystem<paso::HttpClient>();
        StepUntil(rig->engine, [&] { return http->InFlight() == 0; });
        state.ResumeTiming();
    }
}

double Percentile99(const std::vector<double>& values) {
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return sorted[std::min(sorted.size() - 1,
                           static_cast<std::size_t>(0.99 * static_cast<double>(sorted.size())))];
}

}  // namespace

// Each repetition is one day's pass: the aggregates are over single passes.
BENCHMARK(JournalWriteAndSend)
    ->Iterations(1)
    ->Repetitions(300)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond)
    ->ComputeStatistics("p99", Percentile99)
    ->ReportAggregatesOnly();

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Rig made;
    rig = &made;
    benchmark::RunSpecifiedBenchmarks();
    rig = nullptr;
    benchmark::Shutdown();
    return 0;
}
