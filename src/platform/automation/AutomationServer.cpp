/*
 * Lets an outside driver steer the running game with one JSON object per line, over a loopback TCP
 * port or over stdin and stdout. ReadInput gathers bytes in `inbox` and cuts them into `lines`;
 * RunQueued hands these one by one to Execute, which asks Immediate for a reply. A command that
 * needs frames to pass is kept in `pending` instead, and CheckPending answers it later. While
 * `pending` is set no further line is read or run, so replies keep the order of the commands. Such
 * a command moves on only when frames run and EndOfFrame is called after them, which is what
 * WantsFrames tells the caller.
 */
#include "platform/automation/AutomationServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/Engine.h"
#include "platform/FileWriter.h"
#include "platform/Log.h"

namespace paso {

using nlohmann::json;
using SteadyClock = std::chrono::steady_clock;

namespace {

json Fail(std::string message) { return json{{"ok", false}, {"error", std::move(message)}}; }

json Ok(json extra = json::object()) {
    extra["ok"] = true;
    return extra;
}

GameObject* Resolve(Engine& engine, const std::string& path) { return engine.Find(path, true); }

json Components(const GameObject& o) {
    json list = json::array();
    for (const auto& c : o.components()) {
        if (!c->IsMarkedForDestroy()) list.push_back(c->TypeName());
    }
    return list;
}

// Depth first, a parent before its children. Without includeInactive an inactive object ends its
// branch: neither it nor anything below it is listed.
void ListTree(const GameObject& o, bool includeInactive, json& out) {
    if (!includeInactive && !o.activeInHierarchy()) return;
    const Vector3 p = o.transform().position();
    out.push_back({{"path", o.Path()},
                   {"active", o.activeInHierarchy()},
                   {"activeSelf", o.activeSelf()},
                   {"tag", o.tag()},
                   {"position", {p.x, p.y, p.z}},
                   {"components", Components(o)}});
    for (const Transform* child : o.transform().children())
        ListTree(child->gameObject(), includeInactive, out);
}

// The fields a component exposes, or a discarded value when its Inspect text is not JSON.
json Inspect(const Component& c) {
    // Parsing with exceptions off gives a discarded value for bad text, and that is not an object,
    // just as an array or a number is not. All of these become an empty object, so callers can use
    // contains() on the result without checking it first.
    json fields = json::parse(c.Inspect(), nullptr, false);
    return fields.is_object() ? fields : json::object();
}

const Component* FindComponent(const GameObject& o, const std::string& type) {
    for (const auto& c : o.components()) {
        if (!c->IsMarkedForDestroy() && c->TypeName() == type) return c.get();
    }
    return nullptr;
}

// The text of the first component on the object that exposes a "text" field (labels, input fields).
std::optional<std::string> TextOf(const GameObject& o) {
    for (const auto& c : o.components()) {
        if (c->IsMarkedForDestroy()) continue;
        const json fields = Inspect(*c);
        // The key is tested first because operator[] on a const json must not be used with a
        // missing key. A "text" field that is not a string is passed over and the search goes on.
        if (fields.contains("text") && fields["text"].is_string()) return fields["text"].get<std::string>();
    }
    return std::nullopt;
}

// A missing key and a value of another type both give an empty string, so unlike json::value this
// does not throw on a wrong type.
std::string Str(const json& j, const char* key) {
    return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

}  // namespace

// Holds the connection, the input not yet run and the one waiting command. Commands run on the
// thread that calls Poll or EndOfFrame; nothing here takes a lock.
struct AutomationServer::Impl {
    // Held by reference, so the engine must outlive the server.
    Engine& engine;
    Transport transport;
    AutomationHooks hooks;
    int listenFd = -1;
    // -1 means no client. There is one client at a time, and ReadInput accepts the next only after
    // DropClient has set this back to -1.
    int clientFd = -1;
    int boundPort = 0;
    std::string secret;          // what a TCP client must send first
    bool authenticated = false;  // the current TCP client has sent it
    std::filesystem::path screenshotFolder;
    // Bytes received after the last newline: the start of a command whose end has not arrived.
    std::string inbox;
    // Complete lines not yet run. They pile up here when a driver sends several commands at once
    // and an early one has to wait for frames.
    std::deque<std::string> lines;
    bool quit = false;
    // Set at the end of stdin. InputFd then gives -1, so a closed stdin, which poll would report
    // as ready each time, is no longer polled.
    bool inputClosed = false;

    // The command waiting for frames, if any.
    struct Pending {
        // The whole command is kept, not just its limits: a "ready" wait passes it to Press later,
        // and a "wait" reads its condition from it at each check.
        json request;
        json id;
        std::string kind;  // "frames", "seconds", "wait", "load", "ready"
        // Begin fills in all the limits whatever the kind, and CheckPending looks at those that
        // matter: untilFrame for "frames", untilTime for "seconds", deadline for "ready" and
        // "wait". logMark serves the log condition in Holds.
        std::uint64_t untilFrame = 0;
        double untilTime = 0.0;
        SteadyClock::time_point deadline;
        std::size_t logMark = 0;
    };
    std::optional<Pending> pending;

    Impl(Engine& e, Transport t, AutomationHooks h) : engine(e), transport(t), hooks(std::move(h)) {}

    ~Impl() {
        if (clientFd >= 0) ::close(clientFd);
        if (listenFd >= 0) ::close(listenFd);
    }

    // On failure the socket stays in listenFd for the destructor to close, and errno is left for
    // the message Open logs.
    bool Listen(int port) {
        // Non-blocking, so that accept4 cannot stall the game if a connection vanishes between
        // poll and accept. Close-on-exec keeps the port from being inherited by programs the game
        // starts.
        listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        if (listenFd < 0) return false;
        // Lets a restarted game bind the same port while connections of the previous run are still
        // in TIME_WAIT.
        int yes = 1;
        ::setsockopt(listenFd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        // Loopback only: the port drives the game and must never be reachable from another machine.
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return false;
        if (::listen(listenFd, 4) != 0) return false;
        // With port 0 the system picks a free port, so the number is read back from the socket
        // rather than taken from the argument.
        socklen_t len = sizeof addr;
        ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
        boundPort = ntohs(addr.sin_port);
        std::printf("automation listening on 127.0.0.1:%d secret %s\n", boundPort, secret.c_str());
        // Stdout is buffered in full when it goes to a pipe; without the flush a parent process
        // waiting for the port and secret might not see the line.
        std::fflush(stdout);
        return true;
    }

    int InputFd() const {
        return transport == Transport::Stdio ? (inputClosed ? -1 : STDIN_FILENO) : clientFd;
    }

    void Send(const json& reply) {
        // Object names and labels may hold bytes that are not valid UTF-8. The replace handler
        // writes a replacement character for them, where the default one would throw. A newline
        // inside a string is escaped by dump, so the one added here is the only one and ends the
        // reply.
        const std::string text = reply.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
        if (transport == Transport::Stdio) {
            std::fwrite(text.data(), 1, text.size(), stdout);
            std::fflush(stdout);
            return;
        }
        if (clientFd < 0) return;
        size_t sent = 0;
        while (sent < text.size()) {
            // One send may take only part of a long reply, so the loop goes on from `sent`.
            // MSG_NOSIGNAL turns a closed connection into an error return; otherwise SIGPIPE would
            // end the game.
            const ssize_t n = ::send(clientFd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n > 0) {
                sent += static_cast<size_t>(n);
                continue;
            }
            // The client socket is non-blocking: EAGAIN means its buffer is full, so wait up to
            // 100 ms for room and try again.
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                pollfd p{clientFd, POLLOUT, 0};
                ::poll(&p, 1, 100);
                continue;
            }
            DropClient();
            return;
        }
    }

    // Clears all that belongs to the connection along with the socket. The next client must send
    // the secret itself, and must not have its first command joined to a leftover half line or see
    // the old client's queue run.
    void DropClient() {
        if (clientFd >= 0) ::close(clientFd);
        clientFd = -1;
        authenticated = false;
        inbox.clear();
        lines.clear();
    }

    // Waits for input up to the timeout and splits it into lines.
    void ReadInput(std::chrono::milliseconds timeout) {
        pollfd fds[2];
        int count = 0;
        const int in = InputFd();
        if (in >= 0) fds[count++] = {in, POLLIN, 0};
        // The listener is polled only while no client is connected. Others wait in the listen
        // backlog until the current one is gone.
        if (transport == Transport::Tcp && clientFd < 0 && listenFd >= 0)
            fds[count++] = {listenFd, POLLIN, 0};
        if (count == 0) return;
        // A timeout and a failed poll are treated alike: nothing was read, so there is nothing new
        // to split.
        if (::poll(fds, static_cast<nfds_t>(count), static_cast<int>(timeout.count())) <= 0) return;
        for (int i = 0; i < count; ++i) {
            // Hang-up and error count as readable too, because the read that follows is what
            // reveals the lost peer.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            if (fds[i].fd == listenFd) {
                // If accept4 fails, clientFd stays -1 and the listener is polled again next time.
                // The new client's first bytes are read by a later call.
                clientFd = ::accept4(listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                continue;
            }
            char buffer[65536];
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                inbox.append(buffer, static_cast<size_t>(n));
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                if (transport == Transport::Stdio) {
                    inputClosed = true;
                    quit = true;  // the driver went away: nobody is left to drive the game
                } else {
                    DropClient();
                }
            }
        }
        // Takes out every complete line: "a\r\nb\n\nc" queues "a" and "b", skips the empty line
        // and leaves "c" in the inbox until its newline comes.
        for (size_t nl; (nl = inbox.find('\n')) != std::string::npos;) {
            std::string line = inbox.substr(0, nl);
            inbox.erase(0, nl + 1);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty()) lines.push_back(std::move(line));
        }
        // Measured after the split, so this limits a single unfinished line to 1 MiB, not the
        // number of short commands sent together.
        if (inbox.size() > (1u << 20)) {
            Send(Fail("command line too long"));
            inbox.clear();
        }
    }

    void RunQueued() {
        // Tested anew before each line, since the command just run may have started a wait or
        // asked to quit. The remaining lines then stay queued.
        while (!pending && !lines.empty() && !quit) {
            // A copy, because the element is popped at once and Execute may also clear the whole
            // queue through DropClient.
            const std::string line = lines.front();
            lines.pop_front();
            Execute(line);
        }
    }

    void Reply(const json& id, json reply) {
        // The id comes back exactly as sent, whatever its JSON type, so the driver can match
        // replies to requests. A request without one gets a reply without one.
        if (!id.is_null()) reply["id"] = id;
        // A driver that reads the data folder after a reply sees every file the game has saved.
        FileWriter::WaitAll();
        Send(reply);
    }

    void Execute(const std::string& line) {
        const json request = json::parse(line, nullptr, false);
        // Catches text that does not parse as well as valid JSON of another kind, such as a list.
        // No id can be read from either, so the reply goes out through Send.
        if (!request.is_object()) {
            Send(Fail("not a JSON object"));
            return;
        }
        const json id = request.value("id", json());
        const std::string cmd = Str(request, "cmd");
        // Stdio skips this step: whoever started the game already holds its stdin. On TCP one
        // wrong or missing hello ends the connection, and DropClient also discards any commands
        // sent along with it.
        if (transport == Transport::Tcp && !authenticated) {
            if (cmd == "hello" && SecretMatches(Str(request, "secret"))) {
                authenticated = true;
                Reply(id, Ok());
                return;
            }
            Reply(id, Fail("the first command must be hello with this run's secret"));
            DropClient();
            return;
        }
        try {
            // No value means that Immediate has left the answering to CheckPending, which may even
            // have replied already.
            if (std::optional<json> reply = Immediate(cmd, request, id)) Reply(id, std::move(*reply));
        } catch (const std::exception& e) {
            // A malformed argument (wrong type) is an error reply, never a crash.
            pending.reset();
            Reply(id, Fail(std::string("bad arguments: ") + e.what()));
        }
    }

    // Finds the object named by "path". `error` is written only when null is returned, and then
    // holds the reply for the caller to pass on.
    GameObject* Target(const json& request, json& error) {
        const std::string path = Str(request, "path");
        GameObject* o = path.empty() ? nullptr : Resolve(engine, path);
        if (!o) error = Fail("no object at path: " + path);
        return o;
    }

    // Compares every byte whatever the first difference, so the time taken tells nothing.
    bool SecretMatches(const std::string& given) const {
        // The loop below uses one index for both strings, so they must have the same length.
        if (given.size() != secret.size()) return false;
        unsigned char diff = 0;
        for (std::size_t i = 0; i < given.size(); ++i)
            diff |= static_cast<unsigned char>(given[i] ^ secret[i]);
        return diff == 0;
    }

    // The file a screenshot name stands for, below the screenshot folder; empty with the reason when the
    // name is absolute or climbs out with "..".
    std::optional<std::filesystem::path> ScreenshotFile(const std::string& name, std::string& why) const {
        const std::filesystem::path relative(name);
        if (relative.empty()) {
            why = "screenshot needs a file";
            return std::nullopt;
        }
        // Joining a folder with a rooted path drops the folder: "shots" / "/tmp/a.png" is
        // "/tmp/a.png". Such names must therefore be refused before the join below.
        if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
            why = "screenshot takes a file name below the screenshot folder, not an absolute path";
            return std::nullopt;
        }
        for (const auto& part : relative) {
            // Compares whole path parts, so "a/../b.png" is refused while "a..b.png" is an
            // ordinary name.
            if (part == "..") {
                why = "screenshot file names may not climb out with ..";
                return std::nullopt;
            }
        }
        const std::filesystem::path file = screenshotFolder / relative;
        std::error_code ec;
        // Makes subfolders named in the request: "menu/start.png" creates "menu" below the
        // screenshot folder. A folder that already exists is not an error.
        std::filesystem::create_directories(file.parent_path(), ec);
        if (ec) {
            why = "cannot make the folder " + file.parent_path().string() + ": " + ec.message();
            return std::nullopt;
        }
        return file;
    }

    // Runs a command; returns its reply, or nothing when it waits for frames.
    std::optional<json> Immediate(const std::string& cmd, const json& request, const json& id) {
        json error;
        if (cmd == "hello") return Ok();
        if (cmd == "ping") return Ok({{"frame", engine.time().frameCount()}});
        if (cmd == "scenes") return Ok({{"scenes", engine.SceneNames()}, {"current", engine.sceneName()}});
        if (cmd == "load") {
            // LoadScene only starts the change. The reply waits until sceneLoadPending is false,
            // so the driver's next command meets the new scene.
            if (!engine.LoadScene(Str(request, "scene")))
                return Fail("unknown scene: " + Str(request, "scene"));
            Begin(request, id, "load");
            return std::nullopt;
        }
        if (cmd == "objects") {
            json out = json::array();
            const bool inactive = request.value("includeInactive", false);
            for (const Transform* root : engine.roots()) ListTree(root->gameObject(), inactive, out);
            return Ok({{"objects", out}});
        }
        if (cmd == "inspect") {
            GameObject* o = Target(request, error);
            if (!o) return error;
            json comps = json::object();
            for (const auto& c : o->components()) {
                // Keyed by type name, so of two components of one type the later one is reported.
                if (!c->IsMarkedForDestroy()) comps[c->TypeName()] = Inspect(*c);
            }
            return Ok({{"components", comps}});
        }
        if (cmd == "field") {
            GameObject* o = Target(request, error);
            if (!o) return error;
            const Component* c = FindComponent(*o, Str(request, "component"));
            if (!c) return Fail("no component " + Str(request, "component") + " on " + o->Path());
            const json fields = Inspect(*c);
            const std::string name = Str(request, "field");
            if (!fields.contains(name)) return Fail("no field " + name);
            return Ok({{"value", fields[name]}});
        }
        if (cmd == "text") {
            GameObject* o = Target(request, error);
            if (!o) return error;
            const std::optional<std::string> text = TextOf(*o);
            if (!text) return Fail("no text on " + o->Path());
            return Ok({{"text", *text}});
        }
        if (cmd == "active") {
            GameObject* o = Resolve(engine, Str(request, "path"));
            // A missing object is an answer here, not an error, so a driver can ask whether
            // something exists without handling a failure.
            if (!o) return Ok({{"exists", false}, {"active", false}, {"activeSelf", false}});
            return Ok(
                {{"exists", true}, {"active", o->activeInHierarchy()}, {"activeSelf", o->activeSelf()}});
        }
        if (cmd == "show") {
            GameObject* o = Target(request, error);
            if (!o) return error;
            o->SetActive(request.value("active", true));
            // Reports the state in the hierarchy after the change, which can differ from the value
            // asked for.
            return Ok({{"active", o->activeInHierarchy()}});
        }
        if (cmd == "position") {
            GameObject* o = Target(request, error);
            if (!o) return error;
            const Vector3 p = o->transform().position();
            return Ok({{"x", p.x}, {"y", p.y}, {"z", p.z}});
        }
        if (cmd == "click" || cmd == "press" || cmd == "release" || cmd == "doubleclick") {
            GameObject* o = Target(request, error);
            if (!o) return error;
            if (!hooks.pointer || (cmd == "doubleclick" && !hooks.doubleClick))
                return Fail("no input layer in this build");
            // A player presses what they see once it can take the press; a release ends a press
            // that already began.
            if (cmd != "release" && hooks.secondsUntilReady && hooks.secondsUntilReady(*o) > 0.0f) {
                Begin(request, id, "ready");
                return std::nullopt;
            }
            return Press(request, id, *o);
        }
        if (cmd == "type") {
            GameObject* o = Target(request, error);
            if (!o) return error;
            if (!hooks.type) return Fail("no input layer in this build");
            if (hooks.secondsUntilReady && hooks.secondsUntilReady(*o) > 0.0f) {
                Begin(request, id, "ready");
                return std::nullopt;
            }
            return Press(request, id, *o);
        }
        if (cmd == "key") {
            if (!hooks.key) return Fail("no input layer in this build");
            // A missing action means "press". Keys go to no particular object, so there is no
            // "ready" wait as there is for pointer commands.
            const std::string action = request.contains("action") ? Str(request, "action") : "press";
            const std::string why = hooks.key(Str(request, "key"), action);
            return why.empty() ? AfterInput(request, id) : std::optional<json>(Fail(why));
        }
        if (cmd == "rect") {
            GameObject* o = Target(request, error);
            if (!o) return error;
            if (!hooks.screenRect) return Fail("no renderer in this build");
            float box[4] = {0, 0, 0, 0};
            if (!hooks.screenRect(*o, box)) return Fail("the object is not on screen");
            return Ok({{"x", box[0]}, {"y", box[1]}, {"width", box[2]}, {"height", box[3]}});
        }
        if (cmd == "screenshot") {
            if (!hooks.screenshot) return Fail("no renderer in this build");
            std::string why;
            const auto file = ScreenshotFile(Str(request, "file"), why);
            if (!file) return Fail(why);
            why = hooks.screenshot(*file);
            return why.empty() ? Ok({{"file", file->string()}}) : Fail(why);
        }
        if (cmd == "overflows") {
            if (!hooks.checkTexts) return Fail("no renderer in this build");
            const AutomationHooks::TextCheck check = hooks.checkTexts();
            json texts = json::array();
            for (const auto& o : check.overflowing) {
                texts.push_back({{"path", o.object->Path()},
                                 {"text", o.text},
                                 {"width", o.width},
                                 {"height", o.height},
                                 {"neededWidth", o.neededWidth},
                                 {"neededHeight", o.neededHeight},
                                 {"fontSize", o.fontSize}});
            }
            json overlaps = json::array();
            for (const auto& [a, b] : check.overlapping) overlaps.push_back({a->Path(), b->Path()});
            json offscreen = json::array();
            for (const GameObject* o : check.offscreen) offscreen.push_back(o->Path());
            return Ok({{"textScale", check.textScale},
                       {"checked", check.checked},
                       {"grown", check.grown},
                       {"texts", texts},
                       {"overlaps", overlaps},
                       {"offscreen", offscreen}});
        }
        if (cmd == "resize") {
            if (!hooks.resize) return Fail("no renderer in this build");
            const int width = request.value("width", 0), height = request.value("height", 0);
            // Missing sizes default to 0 and so are refused here as well.
            if (width < 1 || height < 1) return Fail("resize needs a positive width and height");
            const std::string why = hooks.resize(width, height);
            return why.empty() ? AfterInput(request, id) : std::optional<json>(Fail(why));
        }
        if (cmd == "frames" || cmd == "seconds" || cmd == "wait") {
            Begin(request, id, cmd);
            return std::nullopt;
        }
        if (cmd == "mark") return Ok({{"mark", Log::Mark()}});
        if (cmd == "log") {
            json out = json::array();
            // Without "since" the whole log from mark 0 is returned. The mark in the reply can be
            // sent as the next "since" to get only newer lines.
            for (const LogLine& l : Log::Since(request.value("since", std::size_t{0}))) {
                out.push_back({{"level", l.level == LogLevel::Error ? "error" : "info"}, {"text", l.text}});
            }
            return Ok({{"lines", out}, {"mark", Log::Mark()}});
        }
        if (cmd == "pause") {
            engine.SetApplicationPaused(request.value("paused", true));
            return Ok();
        }
        if (cmd == "timescale") {
            engine.time().SetTimeScale(request.value("scale", 1.0f));
            return Ok();
        }
        if (cmd == "time") {
            const Time& t = engine.time();
            return Ok({{"frame", t.frameCount()},
                       {"time", t.timeAsDouble()},
                       {"unscaledTime", t.unscaledTimeAsDouble()},
                       {"timeScale", t.timeScale()}});
        }
        if (cmd == "quit") {
            engine.Quit();
            // Stops RunQueued after this command. Execute still sends the reply, since it does so
            // once Immediate has returned.
            quit = true;
            return Ok();
        }
        return Fail("unknown command: " + cmd);
    }

    // Injects a pointer command (or the typing that starts with a click) at the object; the reply
    // follows as for any injected input.
    std::optional<json> Press(const json& request, const json& id, GameObject& o) {
        const std::string cmd = Str(request, "cmd");
        std::string why;
        // A copy, so that a default "n" can be filled in for AfterInput. A number given by the
        // driver takes precedence.
        json steps = request;
        if (cmd == "type") {
            const bool end = request.value("end", true);
            why = hooks.type(o, Str(request, "text"), end);
            // Focus, text and Return each take a frame.
            if (!steps.contains("n")) steps["n"] = end ? 3 : 2;
        } else if (cmd == "doubleclick") {
            // Seconds to frames at 60 per second: the default 0.1 gives 6. Very short gaps such as
            // 0.005 round to 0 and are raised to 1, so that the clicks fall in different frames.
            const int gap = std::max(1, static_cast<int>(std::lround(request.value("gap", 0.1) * 60.0)));
            why = hooks.doubleClick(o, gap);
            // The second click comes `gap` frames after the first, and one more frame lets its
            // effect show: a gap of 6 waits 7 frames.
            if (!steps.contains("n")) steps["n"] = gap + 1;
        } else {
            const auto action = cmd == "click"   ? AutomationHooks::PointerAction::Click
                                : cmd == "press" ? AutomationHooks::PointerAction::Press
                                                 : AutomationHooks::PointerAction::Release;
            why = hooks.pointer(o, action);
        }
        return why.empty() ? AfterInput(steps, id) : std::optional<json>(Fail(why));
    }

    // Injected input is applied at the start of the next frame: the reply waits for that frame
    // (or for `n` frames) so that the caller sees its effect.
    std::optional<json> AfterInput(const json& request, const json& id) {
        Begin(request, id, "frames");
        return std::nullopt;
    }

    // Turns the request's relative limits into absolute ones and parks the command. A wrongly
    // typed argument throws before `pending` is set, and Execute answers it. After a "ready" wait
    // Press comes through here again, so "n" counts from the press, not from the command's
    // arrival.
    void Begin(const json& request, const json& id, const std::string& kind) {
        Pending p;
        p.request = request;
        p.id = id;
        p.kind = kind;
        const Time& t = engine.time();
        // At least one frame: at frame 100, "n" 3 waits for frame 103, and "n" 0 for frame 101.
        p.untilFrame = t.frameCount() + static_cast<std::uint64_t>(std::max(1, request.value("n", 1)));
        // Game time, which the timescale command affects, whereas the deadline below runs on the
        // real clock and passes even when the game stands still.
        p.untilTime = t.timeAsDouble() + request.value("t", 0.0);
        const double timeout = request.value("timeout", 10.0);
        p.deadline = SteadyClock::now() + std::chrono::milliseconds(static_cast<int64_t>(timeout * 1000.0));
        // By default only lines logged from now on count. A driver that took a mark before causing
        // the line sends it as "since", so a line logged in between is not missed.
        p.logMark = request.value("since", Log::Mark());
        pending = std::move(p);
        // A condition that already holds is answered at once, without a frame. `pending` has to be
        // set first, as CheckPending reads it and clears it.
        if (kind == "wait") CheckPending(true);
    }

    // The condition of a wait command: true when it holds.
    bool Holds(const json& until, const Pending& p) {
        // The first key found in this order decides and the rest are ignored: with both "scene"
        // and "active" only the scene is tested. A value of the wrong type throws, which
        // CheckPending turns into an error reply.
        if (until.contains("scene")) return engine.sceneName() == until["scene"].get<std::string>();
        if (until.contains("active")) {
            GameObject* o = Resolve(engine, until["active"].get<std::string>());
            const bool want = until.value("value", true);
            // A missing object counts as inactive, so waiting for "value" false also ends when the
            // object is destroyed.
            return (o && o->activeInHierarchy()) == want;
        }
        if (until.contains("exists")) {
            const bool want = until.value("value", true);
            return (Resolve(engine, until["exists"].get<std::string>()) != nullptr) == want;
        }
        if (until.contains("text")) {
            GameObject* o = Resolve(engine, until["text"].get<std::string>());
            const std::optional<std::string> text = o ? TextOf(*o) : std::nullopt;
            // No object or no text yet is simply "not yet", so the wait goes on. "equals" goes
            // before "contains"; with neither, any non-empty text will do.
            if (!text) return false;
            if (until.contains("equals")) return *text == until["equals"].get<std::string>();
            if (until.contains("contains"))
                return text->find(until["contains"].get<std::string>()) != std::string::npos;
            return !text->empty();
        }
        if (until.contains("log")) return Log::ContainsSince(p.logMark, until["log"].get<std::string>());
        if (until.contains("field")) {
            GameObject* o = Resolve(engine, until["field"].get<std::string>());
            const Component* c = o ? FindComponent(*o, until.value("component", std::string())) : nullptr;
            if (!c) return false;
            const json fields = Inspect(*c);
            const std::string name = until.value("name", std::string());
            return fields.contains(name) && fields[name] == until["equals"];
        }
        throw std::invalid_argument("wait needs scene, active, exists, text, log or field");
    }

    void CheckPending(bool immediate) {
        if (!pending) return;
        Pending& p = *pending;
        const Time& t = engine.time();
        json reply;
        bool done = false;
        try {
            if (p.kind == "frames") {
                // `immediate` marks the call made from Begin, before any frame has run. Only a
                // "wait" may finish there.
                done = !immediate && t.frameCount() >= p.untilFrame;
            } else if (p.kind == "seconds") {
                // The small allowance keeps rounding in the summed frame times from costing an
                // extra frame: 10.4999999999 already counts as 10.5.
                done = !immediate && t.timeAsDouble() + 1e-9 >= p.untilTime;
            } else if (p.kind == "load") {
                done = !immediate && !engine.sceneLoadPending();
                if (done) reply = Ok({{"scene", engine.sceneName()}});
            } else if (p.kind == "ready") {
                // Looked up by path at each check, because the object may be destroyed or replaced
                // while the command waits.
                GameObject* o = Resolve(engine, Str(p.request, "path"));
                // The hook needs no null test: a "ready" wait is begun only when it is set. Once
                // the deadline has passed the press is made anyway, and the input layer decides
                // what comes of it.
                if (!o || hooks.secondsUntilReady(*o) <= 0.0f || SteadyClock::now() >= p.deadline) {
                    // Copied out because reset() destroys what `p` refers to. The slot must be
                    // empty before Press, which parks the same command again as a "frames" wait.
                    const json request = p.request, id = p.id;
                    pending.reset();
                    std::optional<json> reply =
                        o ? Press(request, id, *o) : Fail("no object at path: " + Str(request, "path"));
                    if (reply) Reply(id, std::move(*reply));
                    return;
                }
            } else if (p.kind == "wait") {
                const json until = p.request.value("until", json::object());
                done = Holds(until, p);
                // The condition is tested before the clock, so one that comes true in the last
                // frame still succeeds. A "timeout" of 0 makes a single test and fails at once if
                // it does not hold.
                if (!done && SteadyClock::now() >= p.deadline) {
                    Reply(p.id, Fail("timed out waiting for " + until.dump()));
                    pending.reset();
                    return;
                }
            }
        } catch (const std::exception& e) {
            Reply(p.id, Fail(std::string("bad arguments: ") + e.what()));
            pending.reset();
            return;
        }
        if (!done) return;
        // Only "load" has set a reply of its own by now.
        if (reply.is_null()) reply = Ok({{"frame", t.frameCount()}, {"time", t.timeAsDouble()}});
        // The id is copied for the same reason as above: `p` is gone after the reset.
        const json id = p.id;
        pending.reset();
        Reply(id, std::move(reply));
    }
};

namespace {

// 128 random bits as hex.
std::string NewSecret() {
    unsigned char bytes[16] = {};
    std::size_t got = 0;
    while (got < sizeof bytes) {
        // getrandom may be interrupted or deliver fewer bytes than asked, so the loop continues
        // from `got`. Any other error returns an empty string, which Open takes as failure, with
        // errno still telling why.
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n > 0) {
            got += static_cast<std::size_t>(n);
        } else if (errno != EINTR) {
            return {};
        }
    }
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char b : bytes) {
        // High half first: byte 175 is 10 * 16 + 15 and becomes "af". The 16 bytes give 32
        // characters.
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

}  // namespace

// Returns null, with the reason logged, when the TCP port cannot be set up. Destroying the
// unfinished Impl closes its socket.
std::unique_ptr<AutomationServer> AutomationServer::Open(Engine& engine, Transport transport, int port,
                                                         AutomationHooks hooks,
                                                         std::filesystem::path screenshotFolder) {
    auto impl = std::make_unique<Impl>(engine, transport, std::move(hooks));
    impl->screenshotFolder = std::move(screenshotFolder);
    if (transport == Transport::Tcp) {
        // Made before Listen, which prints it together with the port.
        impl->secret = NewSecret();
        if (impl->secret.empty()) {
            Log::Error(std::string("automation port: no random secret: ") + std::strerror(errno));
            return nullptr;
        }
    }
    if (transport == Transport::Tcp && !impl->Listen(port)) {
        Log::Error("automation port could not listen on 127.0.0.1:" + std::to_string(port) + ": " +
                   std::strerror(errno));
        return nullptr;
    }
    // The existing flags are read and kept, with O_NONBLOCK added, so that a read on stdin returns
    // EAGAIN instead of holding up the game.
    if (transport == Transport::Stdio)
        ::fcntl(STDIN_FILENO, F_SETFL, ::fcntl(STDIN_FILENO, F_GETFL) | O_NONBLOCK);
    return std::unique_ptr<AutomationServer>(new AutomationServer(std::move(impl)));
}

AutomationServer::AutomationServer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// Defined here because Impl is complete only in this source file, and unique_ptr needs the
// complete type to delete it.
AutomationServer::~AutomationServer() = default;

// Stays 0 on stdio, where nothing listens.
int AutomationServer::port() const { return impl_->boundPort; }

// Empty on stdio, which asks for no secret.
const std::string& AutomationServer::secret() const { return impl_->secret; }

// Runs what is queued, then waits up to `timeout` for more. With a command pending it returns
// without waiting, because that command needs frames, not input.
void AutomationServer::Poll(std::chrono::milliseconds timeout) {
    impl_->RunQueued();
    if (impl_->pending || impl_->quit) return;
    impl_->ReadInput(impl_->lines.empty() ? timeout : std::chrono::milliseconds(0));
    impl_->RunQueued();
}

bool AutomationServer::WantsFrames() const { return impl_->pending.has_value(); }

bool AutomationServer::quitAsked() const { return impl_->quit; }

// Checks the waiting command against the frame just finished. Once it is answered, the queued and
// newly arrived commands run at once, without waiting for input, so a driver can act between two
// frames.
void AutomationServer::EndOfFrame(Engine& engine) {
    (void)engine;
    impl_->CheckPending(false);
    if (!impl_->pending) {
        impl_->ReadInput(std::chrono::milliseconds(0));
        impl_->RunQueued();
    }
}

}  // namespace paso
