#include "storage/Storage.h"

#include "storage/PostgresStorage.h"
#include "storage/SqliteStorage.h"

namespace paso::server {

// The parameters are by value for the overrides, which keep both until the write is done.
// NOLINTBEGIN(performance-unnecessary-value-param)
void Storage::putProfileThen(std::int64_t userId, std::string profileJson, std::int64_t now,
                             std::function<void(Stored<bool>)> done) {
    done(putProfile(userId, profileJson, now));
}

void Storage::findAuthAccountThen(std::string authHash, bool withProfile,
                                  std::function<void(Stored<std::optional<AuthAccount>>)> done) {
    done(findAuthAccount(authHash, withProfile));
}
// NOLINTEND(performance-unnecessary-value-param)

std::unique_ptr<Storage> openStorage(const std::string& database, int connections, int ioReaders, int lanes) {
    if (database.starts_with("postgresql://") || database.starts_with("postgres://")) {
        return PostgresStorage::open(database, connections, lanes);
    }
    return SqliteStorage::open(database, connections + ioReaders);
}

}  // namespace paso::server
