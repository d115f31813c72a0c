#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/Files.h"

namespace paso {

// Writes whole files on one thread of its own, so that a save does not hold up the frame while the
// disk syncs. Each write keeps the guarantees of Files::WriteAtomic (a crash leaves the old or the new
// content, the file and its folder are synced). Writes run in the order they were asked for; a file
// asked for again while its earlier write still waits is written once, with the newest content.
// Files::ReadAll, Exists and Remove of a file wait for its queued writes, so a read sees them.
class FileWriter {
public:
    struct Request {
        std::filesystem::path file;
        std::string content;
        FileMode mode = FileMode::Normal;
        // When set and the file exists, its current content is kept under this name just before it is
        // replaced (a second name for it: no copy; the old backup stays whole until the new one is in
        // place), if that content is known good: the caller says so (fileKnownGood), or the caller has
        // written the file through the writer since it last looked at it (afterOwnWrite) and the
        // writer's last write of it succeeded. A request merged into a waiting one keeps the waiting
        // one's backup, since the file it keeps is the one that request would have replaced.
        std::filesystem::path backup;
        // Logged as an error when the write fails, after the reason that Files logs.
        std::string failure;
        bool fileKnownGood = false;
        bool afterOwnWrite = false;
    };

    // Queues the write and returns at once, with a ticket for Done.
    static std::uint64_t Write(Request request);
    // Blocks until the file's queued writes are done. False when the last of them failed.
    static bool Wait(const std::filesystem::path& file);
    // Whether the write that got the ticket is over (also when a later one of the file took it up).
    static bool Done(const std::filesystem::path& file, std::uint64_t ticket);
    // Blocks until every queued write is done.
    static void WaitAll();
};

}  // namespace paso
