#include "storage/Storage.h"

#include "storage/PostgresStorage.h"
#include "storage/SqliteStorage.h"

namespace paso::server {

std::unique_ptr<Storage> openStorage(const std::string& database, int connections, int ioReaders) {
    if (database.starts_with("postgresql://") || database.starts_with("postgres://")) {
        return PostgresStorage::open(database, connections);
    }
    return SqliteStorage::open(database, connections + ioReaders);
}

}  // namespace paso::server
