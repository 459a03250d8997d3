/*
 * Runs every pushed change as one SQL statement on the worker thread. Push queues the change, and
 * Commit picks the statement for its kind, binds the values, steps it and readies it for reuse.
 * Both threads touch the failure text, so it is guarded by the mutex; once it is set, Push and
 * Commit drop whatever follows.
 */
#include "platform/prefs/PrefsWriter.h"

#include <sqlite3.h>

#include <string_view>
#include <utility>

namespace Engine {
namespace {

// Indexed by the value of Kind, so the order must follow the enum: Set 0, Delete 1, DeleteAll 2.
constexpr std::array<const char*, 3> kQueries = {
    "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
};

// An empty view may carry a null pointer, which SQLite would bind as NULL rather than as empty
// text.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
    // The bytes outlive the step: the change is held until it is committed.
    sqlite3_bind_text64(statement, index, text.empty() ? "" : text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

}  // namespace

void PrefsWriter::StatementFinalizer::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

PrefsWriter::PrefsWriter(sqlite3* db) : _db(db) {}

PrefsWriter::~PrefsWriter() = default;

void PrefsWriter::Push(Change change) {
    if (Failure()) return;
    _worker.Post([this, change = std::move(change)] { Commit(change); });
}

std::optional<std::string> PrefsWriter::Failure() const {
    std::lock_guard lock(_mutex);
    return _failure;
}

void PrefsWriter::Commit(const Change& change) {
    // Checked again because changes queued before the failure still reach the worker.
    if (Failure()) return;
    const auto index = static_cast<std::size_t>(change.kind);
    Statement& cached = _statements[index];
    if (!cached) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v3(_db, kQueries[index], -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        cached.reset(raw);
        if (rc != SQLITE_OK) {
            cached.reset();
            std::lock_guard lock(_mutex);
            _failure = sqlite3_errmsg(_db);
            return;
        }
    }
    sqlite3_stmt* statement = cached.get();
    if (change.kind != Kind::DeleteAll) BindText(statement, 1, change.key);
    if (change.kind == Kind::Set) {
        BindText(statement, 2, change.type);
        if (change.text) BindText(statement, 3, *change.text);
        else sqlite3_bind_int64(statement, 3, change.integer);
    }
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE) {
        std::lock_guard lock(_mutex);
        _failure = sqlite3_errmsg(_db);
    }
    // A stepped statement refuses new bindings until reset, and reset alone would keep pointers
    // into this change's strings.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
}

}  // namespace Engine
