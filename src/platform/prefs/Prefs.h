#pragma once
// The persistent key-value preference store: typed int, float and string entries in one SQLite file,
// `prefs.sqlite3` in the data directory.
//
// Contracts:
// - Every entry is read once at open and held for the run; reads never touch the file.
// - A write is seen by reads at once. On the file it is its own transaction, committed and synced by
//   a writer thread in call order; Flush and Close (exit included) return once every earlier write
//   is on disk. A crash loses only writes not committed yet, as a crash just before them would.
// - An entry has one type; a read that asks for another type gets the caller's default, and a write
//   of another type replaces the entry together with its type.
// - A file that is not a preference store (not a database, foreign schema, damaged) is reported in
//   one error line, renamed to `prefs.sqlite3.corrupt-<local time>` (never deleted) and replaced by
//   a fresh store. When the data directory or the file cannot be written, one error line says so and
//   the store keeps working in memory (with every value it had) for the rest of the run; the file
//   keeps what it held. A failed commit is reported at the next write, Flush or Close.
// - Several copies of the game may open a new store at the same moment.
// - Main thread only. Close before forking: a child has no writer thread.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class Prefs {
public:
    Prefs() = delete;

    /// Opens or creates `dataDir/prefs.sqlite3`, creating the directory; closes any store open
    /// before. Returns whether the store is backed by the file; false means it fell back to memory
    /// (the reason is already logged).
    static bool Open(const std::filesystem::path& dataDir);
    /// The first of: `cliDataDir`, $TARVEX_DATA_DIR, $XDG_DATA_HOME/tarvex (only when absolute),
    /// ~/.local/share/tarvex. Empty values count as unset.
    static std::filesystem::path DataDirectory(std::optional<std::string> cliDataDir);
    /// Opens a fresh, empty store that lives in memory only and touches no file (benchmarks).
    static void OpenInMemory();
    /// Waits until every write made so far is on disk (or has failed, which is then reported).
    static void Flush();
    /// Flushes, then closes the file.
    static void Close();
    /// The open file, or an empty path when nothing is open or the store lives in memory.
    static std::filesystem::path FilePath();

    // Reads and writes open DataDirectory(std::nullopt) when nothing is open.
    static void SetInt(std::string_view key, int value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    /// Counts changes to the held entries (writes, deletes, opening and closing): while it holds,
    /// every read gives what it gave before, so a value read each frame can be kept instead.
    static std::uint64_t Changes();
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
};

}  // namespace Engine
