#pragma once
// Commits the preference store's changes to its SQLite file on a background worker, so that a
// durable write (WAL, synchronous=FULL: an fdatasync per commit) never holds up a frame.
//
// Contracts:
// - Changes are committed in the order they were pushed, each in its own transaction, with the
//   durability the connection was opened with.
// - The first failure stops the writer: later changes are dropped, and Failure() reports it. The
//   writer never logs; its owner reports the failure on its own thread.
// - Flush() and destruction wait until every change pushed before them is committed or dropped.
// - Push, Flush and Failure are called from one thread; the connection is used by the worker only,
//   from construction until destruction.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/BackgroundWorker.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Engine {

class PrefsWriter {
public:
    enum class Kind { Set, Delete, DeleteAll };
    struct Change {
        Kind kind = Kind::Set;
        std::string key;
        std::string type;                 // Set only
        std::int64_t integer = 0;         // Set without text
        std::optional<std::string> text;  // Set of a string
    };

    explicit PrefsWriter(sqlite3* db);
    ~PrefsWriter();
    PrefsWriter(const PrefsWriter&) = delete;
    PrefsWriter& operator=(const PrefsWriter&) = delete;

    void Push(Change change);
    /// Waits until every change pushed so far is committed, or dropped after a failure.
    void Flush() { _worker.Drain(); }
    /// The reason the writer stopped, once it has.
    std::optional<std::string> Failure() const;

private:
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    /// On the worker: commits `change` as its own transaction, unless an earlier one failed.
    void Commit(const Change& change);

    sqlite3* _db;
    std::array<Statement, 3> _statements;  // one per Kind, prepared on first use
    mutable std::mutex _mutex;
    std::optional<std::string> _failure;
    BackgroundWorker _worker;  // last: it is drained and joined before the rest goes
};

}  // namespace Engine
