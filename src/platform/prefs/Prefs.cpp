// Storage: one table, `prefs(key, type, value)`, with `PRAGMA user_version = 1` marking the file as
// ours. `type` is 'int', 'float' or 'string'; an int is an INTEGER, a string TEXT, and a float the
// INTEGER of its IEEE-754 bit pattern, because SQLite turns NaN into NULL and may not keep -0.
// Keys and values are raw bytes (embedded NULs included) and always travel as bound parameters.
//
// Durability: WAL journal with synchronous=FULL, so each autocommitted write is synced to disk when
// it commits. Commits run on a writer thread (PrefsWriter), in call order, so the sync never holds up
// a frame; a crash loses only the writes that thread had not committed yet.
//
// Every entry is read once at open and held for the run; reads never touch the file, so a disk that
// fills up later cannot turn a saved value into a default. Writes change the held entries at once
// and go to the writer; a failure it reports moves the store to memory, where every entry already is.
//
// Opening classifies the file: readable and ours (or empty) -> use it; damaged or foreign -> move it
// and its journal companions aside, start fresh; cannot be opened or written -> memory, holding
// whatever could still be read. A write that fails later moves the store to memory the same way,
// so the run goes on with every value it had.
#include "platform/prefs/Prefs.h"

#include <fmt/format.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <array>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <map>
#include <memory>
#include <system_error>
#include <vector>

#include "platform/core/EngineLog.h"
#include "platform/prefs/PrefsWriter.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFileName = "prefs.sqlite3";
constexpr const char* kInMemory = "preferences are kept in memory for this run";
constexpr std::array<const char*, 3> kCompanions = {"-wal", "-shm", "-journal"};
constexpr int kBusyTimeoutMs = 1000;

constexpr const char* kCreateSchema =
    "CREATE TABLE prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  type TEXT NOT NULL CHECK (type IN ('int', 'float', 'string')),"
    "  value NOT NULL"
    ") WITHOUT ROWID;"
    "PRAGMA user_version = 1;";

constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kString = "string";

constexpr const char* kReadAll = "SELECT key, type, value FROM prefs";

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

struct Entry {
    std::string type;
    int storage = SQLITE_NULL;
    std::int64_t integer = 0;
    std::string text;
};
using Entries = std::map<std::string, Entry, std::less<>>;

struct Store {
    bool opened = false;                  // Open ran (the lazy open happens once, even if it ended in memory)
    Database db;                          // null while in memory
    fs::path file;                        // empty while in memory
    std::unique_ptr<PrefsWriter> writer;  // commits to db; null while in memory
    Entries entries;                      // every entry of the store, read at open, changed at once by writes
    std::uint64_t changes = 0;            // kept across Reset, so a store reopened never repeats a count

    // Destroying the writer first commits what it still holds.
    void Reset() {
        ++changes;
        writer.reset();
        db.reset();
        file.clear();
        entries.clear();
        opened = false;
    }
    ~Store() { Reset(); }
};

Store g_store;

std::string Message(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

std::string Quoted(const fs::path& path) { return fmt::format("\"{}\"", path.string()); }

// ---- Opening -------------------------------------------------------------------------------------

enum class Verdict { Usable, Foreign, Unavailable };

struct Opened {
    Verdict verdict;
    Database db;  // for Unavailable: still readable, or null
    std::string reason;
};

bool IsDamage(int rc) {
    const int primary = rc & 0xFF;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// Runs a one-column query and collects its rows as text; returns the SQLite result code.
int Rows(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) return rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(raw, 0));
        rows.emplace_back(text ? text : "");
    }
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

enum class Schema { Fresh, Ours, Other };

// One statement, so one consistent view even while another copy is creating the schema.
constexpr const char* kReadSchema =
    "SELECT (SELECT user_version FROM pragma_user_version),"
    "       (SELECT count(*) FROM sqlite_schema),"
    "       (SELECT group_concat(name, ',') FROM (SELECT name FROM pragma_table_info('prefs') ORDER BY cid))";

int ReadSchema(sqlite3* db, Schema& schema) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, kReadSchema, -1, &raw, nullptr);
    Statement statement(raw);
    if (rc != SQLITE_OK) return rc;
    if ((rc = sqlite3_step(raw)) != SQLITE_ROW) return rc;
    const auto* columns = reinterpret_cast<const char*>(sqlite3_column_text(raw, 2));
    const std::int64_t userVersion = sqlite3_column_int64(raw, 0);
    if (userVersion == 0 && sqlite3_column_int64(raw, 1) == 0) schema = Schema::Fresh;
    else if (userVersion == 1 && columns && std::string_view(columns) == "key,type,value") schema = Schema::Ours;
    else schema = Schema::Other;
    return SQLITE_OK;
}

// Switching a fresh file to WAL needs it to itself, and SQLite does not wait for another copy
// that is doing the same; so this waits, up to the busy timeout.
int UseWal(sqlite3* db) {
    constexpr int kPauseMs = 5;
    for (int waited = 0;; waited += kPauseMs) {
        std::vector<std::string> mode;
        const int rc = Rows(db, "PRAGMA journal_mode = WAL", mode);
        if (rc == SQLITE_OK && mode == std::vector<std::string>{"wal"}) return SQLITE_OK;
        const bool busy = (rc & 0xFF) == SQLITE_BUSY || (rc == SQLITE_OK && !mode.empty() && mode.front() != "wal");
        if (!busy || waited >= kBusyTimeoutMs) return rc == SQLITE_OK ? SQLITE_BUSY : rc;
        sqlite3_sleep(kPauseMs);
    }
}

Opened Verify(Database db) {
    sqlite3* raw = db.get();
    const auto failed = [&](int rc) {
        return Opened{IsDamage(rc) ? Verdict::Foreign : Verdict::Unavailable, nullptr, Message(raw, rc)};
    };

    std::vector<std::string> check;
    if (int rc = Rows(raw, "PRAGMA quick_check", check); rc != SQLITE_OK) return failed(rc);
    if (check.empty() || check.front() != "ok")
        return {Verdict::Foreign, nullptr,
                "damaged: " + (check.empty() ? std::string("no check result") : check.front())};

    Schema schema;
    if (int rc = ReadSchema(raw, schema); rc != SQLITE_OK) return failed(rc);
    if (schema == Schema::Other) return {Verdict::Foreign, nullptr, "not a preference store of this game"};

    // From here on the file is ours: a failure means it cannot be written, and what it holds can
    // still be copied into memory.
    const auto unwritable = [&](std::string reason) {
        return Opened{Verdict::Unavailable, std::move(db), std::move(reason)};
    };
    if (sqlite3_db_readonly(raw, "main") == 1) return unwritable("the file is read-only");
    if (int rc = UseWal(raw); rc != SQLITE_OK) return unwritable(Message(raw, rc));
    if (int rc = sqlite3_exec(raw, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr); rc != SQLITE_OK)
        return unwritable(Message(raw, rc));
    if (schema == Schema::Fresh) {
        // Another copy may be creating the schema at this moment: look again under the write lock.
        const auto create = [&] {
            if (int rc = sqlite3_exec(raw, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr); rc != SQLITE_OK) return rc;
            if (int rc = ReadSchema(raw, schema); rc != SQLITE_OK || schema != Schema::Fresh) return rc;
            return sqlite3_exec(raw, kCreateSchema, nullptr, nullptr, nullptr);
        };
        const int rc = create();
        if (rc != SQLITE_OK || sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::string reason = Message(raw, rc);
            sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
            return unwritable(std::move(reason));
        }
        if (schema == Schema::Other) return {Verdict::Foreign, nullptr, "not a preference store of this game"};
    }
    return {Verdict::Usable, std::move(db), {}};
}

Opened OpenFile(const fs::path& file) {
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) return {Verdict::Unavailable, nullptr, Message(raw, rc)};
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);  // another running copy may hold the lock briefly
    return Verify(std::move(db));
}

std::string Bytes(sqlite3_stmt* row, int column) {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(row, column));
    return bytes ? std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(row, column))) : std::string();
}

// Every entry of the store, or nothing when the file cannot be read to the end.
std::optional<Entries> ReadAll(sqlite3* db) {
    sqlite3_stmt* raw = nullptr;
    const int prepared = sqlite3_prepare_v2(db, kReadAll, -1, &raw, nullptr);
    Statement statement(raw);
    if (prepared != SQLITE_OK) return std::nullopt;
    Entries entries;
    int rc = SQLITE_OK;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        Entry entry;
        entry.storage = sqlite3_column_type(raw, 2);
        if (entry.storage == SQLITE_INTEGER) entry.integer = sqlite3_column_int64(raw, 2);
        if (entry.storage == SQLITE_TEXT) entry.text = Bytes(raw, 2);
        entry.type = Bytes(raw, 1);
        entries.insert_or_assign(Bytes(raw, 0), std::move(entry));
    }
    if (rc != SQLITE_DONE) return std::nullopt;
    return entries;
}

// What a file that cannot be used still holds. When the shared WAL index cannot grow (a full disk),
// a second connection reads with exclusive locking, which keeps that index in process memory.
Entries Salvage(const fs::path& file, Database opened) {
    if (opened)
        if (auto entries = ReadAll(opened.get())) return std::move(*entries);
    opened.reset();  // its locks would block the exclusive one
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    Database db(raw);
    if (rc != SQLITE_OK) return {};
    sqlite3_busy_timeout(raw, kBusyTimeoutMs);
    if (sqlite3_exec(raw, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) return {};
    auto entries = ReadAll(raw);
    return entries ? std::move(*entries) : Entries{};
}

// Writes go to `db` from now on.
void UseFile(Database db, const fs::path& file) {
    g_store.db = std::move(db);
    g_store.file = file;
    g_store.writer = std::make_unique<PrefsWriter>(g_store.db.get());
}

// The rest of the run keeps `entries` in memory only.
void UseMemory(Entries entries) {
    g_store.writer.reset();
    g_store.db.reset();
    g_store.file.clear();
    g_store.entries = std::move(entries);
    ++g_store.changes;
}

std::string LocalTimestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%S", &local);
    return text;
}

bool Exists(const fs::path& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

fs::path AsidePath(const fs::path& file) {
    const std::string base = file.string() + ".corrupt-" + LocalTimestamp();
    const auto taken = [](const std::string& candidate) {
        if (Exists(candidate)) return true;
        for (const char* companion : kCompanions)
            if (Exists(candidate + companion)) return true;
        return false;
    };
    std::string candidate = base;
    for (int counter = 1; taken(candidate); ++counter) candidate = base + "-" + std::to_string(counter);
    return candidate;
}

// Renames the file and its journal companions (a stale journal would be replayed into the new store).
std::error_code MoveAside(const fs::path& file, const fs::path& aside) {
    std::error_code ec;
    fs::rename(file, aside, ec);
    for (const char* companion : kCompanions) {
        const fs::path from = file.string() + companion;
        if (!ec && Exists(from)) fs::rename(from, aside.string() + companion, ec);
    }
    return ec;
}

bool ReplaceForeign(const fs::path& file, const std::string& reason) {
    const std::string problem = fmt::format("Prefs: {} is not a usable preference store ({})", Quoted(file), reason);
    const fs::path aside = AsidePath(file);
    if (const std::error_code ec = MoveAside(file, aside)) {
        EngineLog::Error(fmt::format("{}; it cannot be moved aside ({}); {}", problem, ec.message(), kInMemory));
        UseMemory({});
        return false;
    }
    Opened fresh = OpenFile(file);
    if (fresh.verdict != Verdict::Usable) {
        EngineLog::Error(fmt::format("{}; moved it aside to {}, but a fresh store cannot be created ({}); {}", problem,
                                     Quoted(aside), fresh.reason, kInMemory));
        UseMemory({});
        return false;
    }
    EngineLog::Error(fmt::format("{}; moved it aside to {} and started a fresh store", problem, Quoted(aside)));
    UseFile(std::move(fresh.db), file);
    return true;
}

// ---- Queries -------------------------------------------------------------------------------------

void EnsureOpen() {
    if (!g_store.opened) Prefs::Open(Prefs::DataDirectory(std::nullopt));
}

// One error line for a write the writer could not commit; the store goes on in memory, where the
// held entries already have every change.
void ReportFailure() {
    if (!g_store.writer) return;
    if (const std::optional<std::string> failure = g_store.writer->Failure()) {
        EngineLog::Error(fmt::format("Prefs: cannot write {} ({}); {}", Quoted(g_store.file), *failure, kInMemory));
        UseMemory(std::move(g_store.entries));
    }
}

void Commit(PrefsWriter::Change change) {
    ReportFailure();
    if (g_store.writer) g_store.writer->Push(std::move(change));
}

void Write(std::string_view key, std::string_view type, std::int64_t integer, std::optional<std::string_view> text) {
    EnsureOpen();
    Entry entry{std::string(type), text ? SQLITE_TEXT : SQLITE_INTEGER, text ? 0 : integer,
                std::string(text.value_or(""))};
    g_store.entries.insert_or_assign(std::string(key), std::move(entry));
    ++g_store.changes;
    Commit({PrefsWriter::Kind::Set, std::string(key), std::string(type), text ? 0 : integer,
            text ? std::optional<std::string>(*text) : std::nullopt});
}

const Entry* Find(std::string_view key) {
    EnsureOpen();
    const auto found = g_store.entries.find(key);
    return found == g_store.entries.end() ? nullptr : &found->second;
}

const char* Environment(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

fs::path HomeDirectory() {
    if (const char* home = Environment("HOME")) return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir) return user->pw_dir;
    return {};  // no home at all: relative to the working directory
}

}  // namespace

bool Prefs::Open(const fs::path& dataDir) {
    Close();
    g_store.opened = true;
    std::error_code ec;
    if (!dataDir.empty()) fs::create_directories(dataDir, ec);
    if (ec) {
        EngineLog::Error(fmt::format("Prefs: cannot create the data directory {} ({}); {}", Quoted(dataDir),
                                     ec.message(), kInMemory));
        UseMemory({});
        return false;
    }
    const fs::path file = dataDir / kFileName;
    Opened opened = OpenFile(file);
    if (opened.verdict == Verdict::Foreign) return ReplaceForeign(file, opened.reason);
    if (opened.verdict == Verdict::Usable) {
        if (auto entries = ReadAll(opened.db.get())) {
            UseFile(std::move(opened.db), file);
            g_store.entries = std::move(*entries);
            ++g_store.changes;
            return true;
        }
        opened.reason = sqlite3_errmsg(opened.db.get());
    }
    EngineLog::Error(fmt::format("Prefs: cannot use {} ({}); {}", Quoted(file), opened.reason, kInMemory));
    UseMemory(Salvage(file, std::move(opened.db)));
    return false;
}

fs::path Prefs::DataDirectory(std::optional<std::string> cliDataDir) {
    if (cliDataDir && !cliDataDir->empty()) return *cliDataDir;
    if (const char* dir = Environment("TARVEX_DATA_DIR")) return dir;
    // Relative XDG paths are invalid by the base-directory rules and are ignored.
    if (const char* xdg = Environment("XDG_DATA_HOME"); xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "tarvex";
    return HomeDirectory() / ".local" / "share" / "tarvex";
}

void Prefs::OpenInMemory() {
    Close();
    g_store.opened = true;
    UseMemory({});
}

void Prefs::Flush() {
    if (!g_store.writer) return;
    g_store.writer->Flush();
    ReportFailure();
}

void Prefs::Close() {
    Flush();
    g_store.Reset();
}

fs::path Prefs::FilePath() { return g_store.file; }

void Prefs::SetInt(std::string_view key, int value) { Write(key, kInt, value, std::nullopt); }

int Prefs::GetInt(std::string_view key, int defaultValue) {
    const Entry* entry = Find(key);
    if (!entry || entry->type != kInt || entry->storage != SQLITE_INTEGER) return defaultValue;
    if (entry->integer < std::numeric_limits<int>::min() || entry->integer > std::numeric_limits<int>::max())
        return defaultValue;
    return static_cast<int>(entry->integer);
}

void Prefs::SetFloat(std::string_view key, float value) {
    Write(key, kFloat, std::bit_cast<std::uint32_t>(value), std::nullopt);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    const Entry* entry = Find(key);
    if (!entry || entry->type != kFloat || entry->storage != SQLITE_INTEGER) return defaultValue;
    if (entry->integer < 0 || entry->integer > std::numeric_limits<std::uint32_t>::max()) return defaultValue;
    return std::bit_cast<float>(static_cast<std::uint32_t>(entry->integer));
}

void Prefs::SetString(std::string_view key, std::string_view value) { Write(key, kString, 0, value); }

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    const Entry* entry = Find(key);
    if (!entry || entry->type != kString || entry->storage != SQLITE_TEXT) return std::string(defaultValue);
    return entry->text;
}

std::uint64_t Prefs::Changes() { return g_store.changes; }

bool Prefs::HasKey(std::string_view key) { return Find(key) != nullptr; }

void Prefs::DeleteKey(std::string_view key) {
    EnsureOpen();
    if (const auto found = g_store.entries.find(key); found != g_store.entries.end()) g_store.entries.erase(found);
    ++g_store.changes;
    Commit({PrefsWriter::Kind::Delete, std::string(key), {}, 0, std::nullopt});
}

void Prefs::DeleteAll() {
    EnsureOpen();
    g_store.entries.clear();
    ++g_store.changes;
    Commit({PrefsWriter::Kind::DeleteAll, {}, {}, 0, std::nullopt});
}

}  // namespace Engine
