/*
 * Runs the Prefs store against real files in a temporary directory and checks three things: the
 * values it returns, what the file holds after a reopen, and the error lines it logs. All tests
 * drive the same process-wide store, which the fixture opens before the test body and closes after
 * it. A test that needs another starting state closes the store, changes the directory and opens
 * it again. Reads before a reopen show the live state, and reads after it show what reached the
 * file. Forked children play other running copies of the game, and FaultyDisk plays a full or
 * read-only disk.
 */
#include "platform/prefs/Prefs.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FaultyDisk.h"
#include "platform/core/EngineLog.h"
#include "support/TempDirectory.h"

namespace Engine {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string, the same as a file of zero length. The
// first-run test relies on this to cover both outcomes with one comparison.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates the file or replaces its whole content, so an empty argument leaves a file of zero
// length. A text literal passed here ends at its first NUL byte.
void WriteBytes(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Every test gets its own data directory and sees the error lines the store logs.
class PrefsTest : public ::testing::Test {
protected:
    // The listener goes in before the store opens, so errors from opening are collected too. If
    // the open fails, the fatal assertion keeps the test body from running.
    void SetUp() override {
        _token = EngineLog::MessageReceived().Add([this](const std::string& text, const std::string&, LogType type) {
            if (type == LogType::Error) _errors.push_back(text);
        });
        ASSERT_TRUE(Prefs::Open(_dir));
    }
    // Closing comes first, so the listener still hears errors logged while the store shuts down.
    // The listener captures this and has to be gone before the fixture is destroyed.
    void TearDown() override {
        Prefs::Close();
        EngineLog::MessageReceived().Remove(_token);
    }

    // Dropping the open store means later reads have to come from the file. A failed assertion
    // here leaves just this helper; the calling test carries on with the failure recorded.
    void Reopen() {
        Prefs::Close();
        ASSERT_TRUE(Prefs::Open(_dir));
    }
    fs::path File() const { return _dir / "prefs.sqlite3"; }
    // Files that the store moved out of the way, sorted because directory iteration has no fixed
    // order.
    std::vector<fs::path> AsideFiles() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(_dir))
            if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        return files;
    }

    Engine::Testing::TempDirectory _dir{"tarvex-prefs"};
    // Error lines in order of arrival, kept across reopenings within one test. Tests that expect a
    // single complaint check the size again at their end to show that later calls added none.
    std::vector<std::string> _errors;
    EventToken _token = 0;
};

// Sets or clears environment variables for one test; the destructor restores them.
class EnvironmentOverride {
public:
    EnvironmentOverride() = default;
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;
    // Restores in reverse, so a name set twice ends at its oldest value: unset, then "a", then "b"
    // saves nothing and "a", and undoing applies "a" first and then clears the variable.
    ~EnvironmentOverride() {
        for (auto it = _saved.rbegin(); it != _saved.rend(); ++it) Apply(it->first.c_str(), it->second);
    }
    // Passing nullopt clears the variable, while an empty string leaves it set but empty; the
    // directory cases need both. The old value is copied into a string before the change, because
    // setenv may invalidate the pointer that getenv returned.
    void Set(const char* name, std::optional<std::string> value) {
        const char* old = std::getenv(name);
        _saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        Apply(name, value);
    }

private:
    static void Apply(const char* name, const std::optional<std::string>& value) {
        if (value) setenv(name, value->c_str(), 1);
        else unsetenv(name);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> _saved;
};

// ---- Values -------------------------------------------------------------------------------------

TEST_F(PrefsTest, EachTypeRoundTripsAndSurvivesReopening) {
    const std::vector<int> ints{std::numeric_limits<int>::min(), -1, 0, 7, std::numeric_limits<int>::max()};
    const std::vector<float> floats{0.1f,
                                    -0.0f,
                                    1.0f / 3.0f,
                                    std::numeric_limits<float>::denorm_min(),
                                    std::numeric_limits<float>::max(),
                                    -std::numeric_limits<float>::infinity(),
                                    std::bit_cast<float>(0x7FC01234u) /* NaN with a payload */};
    // The literal is split before "e" because a hex escape takes in as many hex digits as follow,
    // and "e" is one. The string with a NUL inside needs its explicit length of 3, or it would end
    // after "a".
    const std::vector<std::string> strings{"",
                                           "plain",
                                           "Gr\xC3\xBC\xC3\x9F"
                                           "e \xF0\x9F\x8F\x81",
                                           std::string("a\0b", 3),
                                           "\xFF\xFE not UTF-8",
                                           std::string(100000, 'x')};
    for (std::size_t i = 0; i < ints.size(); ++i) Prefs::SetInt("int" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < floats.size(); ++i) Prefs::SetFloat("float" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < strings.size(); ++i) Prefs::SetString("string" + std::to_string(i), strings[i]);

    // The first pass reads before any reopen and the second reads what came back from the file.
    // The default 99 is not among the stored numbers, so a lost entry cannot pass as a match.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "same session" : "after reopening");
        for (std::size_t i = 0; i < ints.size(); ++i) EXPECT_EQ(Prefs::GetInt("int" + std::to_string(i), 99), ints[i]);
        // Compared as bits, because -0.0f equals 0.0f and a NaN differs from itself under ordinary
        // float comparison. This way the sign of zero and the NaN payload have to survive as well.
        for (std::size_t i = 0; i < floats.size(); ++i)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(Prefs::GetFloat("float" + std::to_string(i), 99.0f)),
                      std::bit_cast<std::uint32_t>(floats[i]));
        for (std::size_t i = 0; i < strings.size(); ++i)
            EXPECT_EQ(Prefs::GetString("string" + std::to_string(i), "default"), strings[i]);
        Reopen();
    }
    EXPECT_TRUE(_errors.empty());
}

TEST_F(PrefsTest, OverwritingKeepsOnlyTheLastValue) {
    Prefs::SetInt("Level_d_int", 3);
    Prefs::SetInt("Level_d_int", 4);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Level_d_int"), 4);
}

TEST_F(PrefsTest, MissingKeysGiveTheDefaults) {
    EXPECT_EQ(Prefs::GetInt("missing"), 0);
    EXPECT_EQ(Prefs::GetInt("missing", -5), -5);
    EXPECT_EQ(Prefs::GetFloat("missing"), 0.0f);
    EXPECT_EQ(Prefs::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(Prefs::GetString("missing"), "");
    EXPECT_EQ(Prefs::GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(Prefs::HasKey("missing"));
    EXPECT_TRUE(_errors.empty());
}

// A getter does not convert: the string "12" is not parsed into 12, and the int 12 is not widened
// to 12.0f. A type mismatch looks the same to the caller as a missing key.
TEST_F(PrefsTest, ReadingAnotherTypeGivesTheDefault) {
    Prefs::SetInt("i", 12);
    Prefs::SetFloat("f", 1.5f);
    Prefs::SetString("s", "12");
    EXPECT_EQ(Prefs::GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetString("i", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("f", -1), -1);
    EXPECT_EQ(Prefs::GetString("f", "d"), "d");
    EXPECT_EQ(Prefs::GetInt("s", -1), -1);
    EXPECT_EQ(Prefs::GetFloat("s", -1.0f), -1.0f);
}

// A key holds one entry with one type, so the last setter decides which getter finds it. The
// reopen shows that the type in the file changed along with the value.
TEST_F(PrefsTest, WritingAnotherTypeReplacesEntryAndType) {
    Prefs::SetInt("k", 1);
    Prefs::SetString("k", "text");
    Reopen();
    EXPECT_EQ(Prefs::GetInt("k", -1), -1);
    EXPECT_EQ(Prefs::GetString("k"), "text");
    Prefs::SetFloat("k", 0.25f);
    EXPECT_EQ(Prefs::GetString("k", "gone"), "gone");
    EXPECT_EQ(Prefs::GetFloat("k"), 0.25f);
}

// ---- Keys ---------------------------------------------------------------------------------------

TEST_F(PrefsTest, HasKeyDeleteKeyAndDeleteAll) {
    Prefs::SetInt("a", 1);
    Prefs::SetFloat("b", 2.0f);
    Prefs::SetString("c", "3");
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_TRUE(Prefs::HasKey("b"));
    EXPECT_TRUE(Prefs::HasKey("c"));

    // Deleting a key that does not exist is a quiet no-op; the check for an empty error list at
    // the end covers it.
    Prefs::DeleteKey("b");
    Prefs::DeleteKey("never-written");
    Reopen();
    EXPECT_TRUE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_EQ(Prefs::GetFloat("b", -1.0f), -1.0f);
    EXPECT_EQ(Prefs::GetString("c"), "3");

    Prefs::DeleteAll();
    Reopen();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_FALSE(Prefs::HasKey("c"));
    Prefs::SetInt("a", 5);  // the store still works after being emptied
    EXPECT_EQ(Prefs::GetInt("a"), 5);
    EXPECT_TRUE(_errors.empty());
}

// Keys and values that would change the meaning of an SQL statement or a match pattern if they
// were pasted into one. "a\0b" and "a" are both present, so a key cut at its NUL byte would
// collide with the shorter one and one of the two values would be lost.
TEST_F(PrefsTest, HostileKeysAndValuesAreStoredAsPlainText) {
    const std::vector<std::string> keys{"x'); DROP TABLE prefs;--",
                                        "'",
                                        "\"",
                                        "k%",
                                        "k_",
                                        "*",
                                        "",
                                        " spaced key ",
                                        std::string("a\0b", 3),
                                        "a",
                                        "\xFF\xFE",
                                        "Robert'); DELETE FROM prefs WHERE ('1'='1"};
    for (std::size_t i = 0; i < keys.size(); ++i) Prefs::SetString(keys[i], "value " + std::to_string(i));
    // As patterns, "k%" and "k_" would both match "kx". Its survival after "k%" is deleted shows
    // that keys are compared literally.
    Prefs::SetString("kx", "'); DELETE FROM prefs;--");
    Reopen();
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_TRUE(Prefs::HasKey(keys[i])) << i;
        EXPECT_EQ(Prefs::GetString(keys[i]), "value " + std::to_string(i)) << i;
    }
    EXPECT_EQ(Prefs::GetString("kx"), "'); DELETE FROM prefs;--");
    EXPECT_FALSE(Prefs::HasKey("k"));  // no pattern matching: "k%" and "k_" are literal keys
    Prefs::DeleteKey("k%");
    EXPECT_TRUE(Prefs::HasKey("kx"));
    EXPECT_TRUE(Prefs::HasKey("k_"));
    EXPECT_TRUE(_errors.empty());
}

// A child process that holds the store's write lock (the WAL-index write-lock byte of the -shm
// file) until it is destroyed, as another running copy in the middle of a long write would.
class WriteLockHolder {
public:
    // The lock has to belong to another process, because fcntl locks do not conflict within one
    // process. The constructor blocks until the child reports 'y' or 'n', so the lock is already
    // in place when Locked() returns true. The shm file must exist beforehand, since it is opened
    // without O_CREAT.
    explicit WriteLockHolder(const fs::path& shm) {
        if (pipe(_toParent) != 0 || pipe(_toChild) != 0) return;
        _child = fork();
        if (_child == 0) {
            close(_toParent[0]);
            // Without this close the child would hold the writing end of its own pipe, and the
            // read it waits on below would not see end of file when the parent lets go.
            close(_toChild[1]);
            const int fd = open(shm.c_str(), O_RDWR);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            // SQLite keeps its WAL locks in a row of bytes starting at 120, and the first is the
            // writer's. Locking one byte leaves the readers' bytes free, so another process can
            // still read.
            lock.l_start = 120;
            lock.l_len = 1;
            // F_SETLK fails at once instead of waiting, so a lock that is already taken is
            // reported as 'n' and does not hang the test.
            const char result = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
            (void)!write(_toParent[1], &result, 1);
            char done;
            (void)!read(_toChild[0], &done, 1);  // returns once the parent closes its end
            // Leaves without running the destructors and exit handlers copied from the parent. The
            // end of the process releases the lock.
            _exit(0);
        }
        // With its own copy of the writing end closed, the parent's read returns 0 if the child
        // dies before reporting, and the result stays 'n'.
        close(_toParent[1]);
        close(_toChild[0]);
        char result = 'n';
        _locked = _child > 0 && read(_toParent[0], &result, 1) == 1 && result == 'y';
    }
    // Closing the pipe lets the child's read return, and the child exits. Waiting for it
    // guarantees that the lock is free once the destructor has returned, which the flush after the
    // holder's block depends on.
    ~WriteLockHolder() {
        close(_toParent[0]);
        close(_toChild[1]);
        if (_child > 0) waitpid(_child, nullptr, 0);
    }
    bool Locked() const { return _locked; }

private:
    // The -1 values cover a constructor that stopped early: close(-1) merely returns an error, and
    // a child id of -1 skips the wait.
    int _toParent[2] = {-1, -1};
    int _toChild[2] = {-1, -1};
    pid_t _child = -1;
    bool _locked = false;
};

// ---- Durability ---------------------------------------------------------------------------------

TEST_F(PrefsTest, AWriteIsOnDiskOnceFlushed) {
    Prefs::Close();  // the child must not inherit an open connection
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        EngineLog::SetEcho(false);
        Prefs::Open(_dir);
        Prefs::SetInt("written-before-dying", 42);
        Prefs::Flush();
        _exit(0);  // no close, no destructors, no checkpoint
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    // The child left without closing its store, so finding 42 here shows that Flush alone put the
    // value where another process can read it.
    ASSERT_TRUE(Prefs::Open(_dir));
    EXPECT_EQ(Prefs::GetInt("written-before-dying"), 42);
}

// Another copy holds the write lock: a write neither waits for it nor fails, and reads see it at
// once; it reaches the file once the lock is free.
TEST_F(PrefsTest, AWriteDoesNotWaitForTheDisk) {
    Prefs::SetInt("level", 1);
    // The holder asks for the lock without waiting, so a commit still under way would make
    // Locked() false.
    Prefs::Flush();
    {
        WriteLockHolder holder(File().string() + "-shm");
        ASSERT_TRUE(holder.Locked());
        // The write is pending while the checks below run. They have to finish before the writer's
        // busy timeout, and the flush stands outside this block because inside it would wait for a
        // lock that is still held.
        Prefs::SetInt("level", 2);
        EXPECT_EQ(Prefs::GetInt("level"), 2);
        EXPECT_EQ(Prefs::FilePath(), File()) << "the store is still backed by the file";
        EXPECT_TRUE(_errors.empty());
    }
    Prefs::Flush();
    EXPECT_TRUE(_errors.empty());
    Reopen();
    EXPECT_EQ(Prefs::GetInt("level"), 2);
}

// Writes reach the file in the order they were made, whatever mix of sets and deletes.
TEST_F(PrefsTest, WritesReachTheFileInCallOrder) {
    constexpr int kKeys = 5;
    // Maps a running number onto five keys, so i and i + 5 hit the same one: key(49) is "k4" and
    // key(50) is "k0".
    const auto key = [](int k) { return fmt::format("k{}", k % kKeys); };
    // Takes the present keys with their values. Absent keys are left out, so a deleted key differs
    // from one that holds an empty string.
    const auto held = [&] {
        std::vector<std::pair<std::string, std::string>> entries;
        for (int k = 0; k < kKeys; ++k)
            if (Prefs::HasKey(key(k))) entries.emplace_back(key(k), Prefs::GetString(key(k)));
        return entries;
    };
    // At 30 everything is erased, and the later rounds fill the keys again. The last delete, at
    // 49, removes "k0", which was last set at 45. What remains is k1=46, k2=47, k3=48 and k4=49,
    // four of the five keys.
    for (int i = 0; i < 50; ++i) {
        Prefs::SetInt("counter", i);
        Prefs::SetString(key(i), std::to_string(i));
        if (i % 7 == 0) Prefs::DeleteKey(key(i + 1));
        if (i == 30) Prefs::DeleteAll();
    }
    // Taken from the live store before closing, so the comparison after the reopen checks the file
    // against what callers saw.
    const auto expected = held();
    ASSERT_EQ(Prefs::GetInt("counter"), 49);
    ASSERT_FALSE(expected.empty());
    ASSERT_LT(expected.size(), static_cast<std::size_t>(kKeys)) << "a later delete must win over an earlier set";

    Reopen();  // closing waits for the writer
    EXPECT_EQ(Prefs::GetInt("counter"), 49);
    EXPECT_EQ(held(), expected);
    EXPECT_TRUE(_errors.empty());
}

// ---- Data directory -----------------------------------------------------------------------------

TEST_F(PrefsTest, FirstUseWithoutOpenOpensTheDefaultDataDirectory) {
    // With no store open, the first getter has to open one by itself. The variable is therefore
    // set before that call, and the final explicit Open of the same directory shows that the value
    // landed there.
    Prefs::Close();
    EnvironmentOverride environment;
    environment.Set("TARVEX_DATA_DIR", (_dir / "lazy").string());

    EXPECT_EQ(Prefs::GetInt("lazy", 9), 9);
    EXPECT_EQ(Prefs::FilePath(), _dir / "lazy" / "prefs.sqlite3");
    Prefs::SetInt("lazy", 5);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(_dir / "lazy"));
    EXPECT_EQ(Prefs::GetInt("lazy"), 5);
}

// For the three inputs, nullopt means not given and "" means given but empty. The name becomes
// part of the test's name, so it has to be unique and made of letters, digits or underscores.
struct DirectoryCase {
    const char* name;
    std::optional<std::string> cli;
    std::optional<std::string> tarvexDataDir;
    std::optional<std::string> xdgDataHome;
    std::string expected;
};

class PrefsDataDirectory : public ::testing::TestWithParam<DirectoryCase> {};

// Sets or clears each of the three variables in every case, so the settings of the machine running
// the test cannot decide the outcome.
TEST_P(PrefsDataDirectory, ResolvesInOrder) {
    EnvironmentOverride environment;
    environment.Set("TARVEX_DATA_DIR", GetParam().tarvexDataDir);
    environment.Set("XDG_DATA_HOME", GetParam().xdgDataHome);
    environment.Set("HOME", "/home/runner");
    EXPECT_EQ(Prefs::DataDirectory(GetParam().cli), fs::path(GetParam().expected));
}

// The command line wins, then TARVEX_DATA_DIR, both used as given. XDG_DATA_HOME gets "tarvex"
// appended, and the last resort is .local/share/tarvex under HOME. Empty values fall through to
// the next source. A relative path is kept from the command line but skipped in XDG_DATA_HOME.
INSTANTIATE_TEST_SUITE_P(
    PrefsDirectories, PrefsDataDirectory,
    ::testing::Values(
        DirectoryCase{"CommandLineFirst", "/cli", "/env", "/xdg", "/cli"},
        DirectoryCase{"RelativeCommandLineKept", "rel/dir", "/env", "/xdg", "rel/dir"},
        DirectoryCase{"EmptyCommandLineIgnored", "", "/env", "/xdg", "/env"},
        DirectoryCase{"EnvironmentSecond", std::nullopt, "/env", "/xdg", "/env"},
        DirectoryCase{"EmptyEnvironmentIgnored", std::nullopt, "", "/xdg", "/xdg/tarvex"},
        DirectoryCase{"XdgThird", std::nullopt, std::nullopt, "/xdg", "/xdg/tarvex"},
        DirectoryCase{"RelativeXdgIgnored", std::nullopt, std::nullopt, "relative", "/home/runner/.local/share/tarvex"},
        DirectoryCase{"HomeLast", std::nullopt, std::nullopt, std::nullopt, "/home/runner/.local/share/tarvex"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- Bad files ----------------------------------------------------------------------------------

// "prefs.sqlite3.corrupt-" followed by a local time such as 20261223T021500.
bool IsTimestampedAsideName(const std::string& name) {
    // Eight date digits, a 'T' at index 8 and six time digits make 15 characters. Just the shape
    // is checked, so month 99 would pass, but a name with a counter such as "-1" is too long. The
    // cast is needed because isdigit is undefined for negative char values.
    const std::string prefix = "prefs.sqlite3.corrupt-";
    if (!name.starts_with(prefix) || name.size() != prefix.size() + 15) return false;
    for (std::size_t i = 0; i < 15; ++i) {
        const char c = name[prefix.size() + i];
        if (i == 8 ? c != 'T' : !std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Store with enough entries to span several pages.
void FillStore() {
    // Comes to 200 * 200 = 40,000 bytes of values. The letter follows from the index, and other
    // tests count on it: key3 holds 'd' and key199 holds 'r', as 199 % 26 is 17.
    for (int i = 0; i < 200; ++i)
        Prefs::SetString("key" + std::to_string(i), std::string(200, static_cast<char>('a' + i % 26)));
}

// The damage function gets the path of a filled store that has just been closed, and changes the
// file in place.
struct BadFileCase {
    const char* name;
    void (*damage)(const fs::path& file);
};

// Uses WithParamInterface because PrefsTest already derives from ::testing::Test; TestWithParam
// would bring in that base a second time.
class PrefsBadFile : public PrefsTest, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(PrefsBadFile, IsMovedAsideWithOneErrorLineAndReplacedByAFreshStore) {
    FillStore();
    Prefs::Close();
    GetParam().damage(File());
    // Read after the damage, because the file moved aside has to match the damaged bytes exactly,
    // with nothing repaired or cut.
    const std::string original = ReadBytes(File());

    EXPECT_TRUE(Prefs::Open(_dir));

    ASSERT_EQ(_errors.size(), 1u);
    EXPECT_NE(_errors[0].find(File().string()), std::string::npos) << _errors[0];
    const auto aside = AsideFiles();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(IsTimestampedAsideName(aside[0].filename().string())) << aside[0];
    EXPECT_NE(_errors[0].find(aside[0].string()), std::string::npos) << _errors[0];
    EXPECT_EQ(ReadBytes(aside[0]), original);

    // The replacement starts empty: no old entry is salvaged. It is then an ordinary store on the
    // usual path, and reopening it adds no second error line.
    EXPECT_FALSE(Prefs::HasKey("key0"));
    Prefs::SetInt("after", 1);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("after"), 1);
    EXPECT_EQ(Prefs::FilePath(), File());
    EXPECT_EQ(_errors.size(), 1u);
}

// The first two cases have no SQLite header at all. The truncated file keeps its header but lacks
// half of its pages. The last two remain well-formed databases and are refused for what they
// contain.
INSTANTIATE_TEST_SUITE_P(
    PrefsBadFiles, PrefsBadFile,
    ::testing::Values(
        BadFileCase{"Garbage",
                    [](const fs::path& file) { WriteBytes(file, "this is not a database at all \x01\x02\x03\xFF"); }},
        BadFileCase{"GarbageOfPageSize", [](const fs::path& file) { WriteBytes(file, std::string(8192, '\x5A')); }},
        BadFileCase{"Truncated", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }},
        BadFileCase{"ForeignSchema",
                    [](const fs::path& file) {
                        // Rename the table inside the file: still a valid database, but not ours.
                        std::string bytes = ReadBytes(file);
                        // Both words have five letters, so no offset in the file moves. The search
                        // can resume at the same position because the replacement does not contain
                        // "prefs".
                        for (std::size_t at = bytes.find("prefs"); at != std::string::npos;
                             at = bytes.find("prefs", at))
                            bytes.replace(at, 5, "other");
                        WriteBytes(file, bytes);
                    }},
        BadFileCase{"UnknownFormatVersion",
                    [](const fs::path& file) {
                        std::string bytes = ReadBytes(file);
                        bytes[63] = 7;  // user_version, big-endian at offset 60 of the database header
                        WriteBytes(file, bytes);
                    }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, AsideNameGetsACounterInsteadOfReplacingAnExistingFile) {
    Prefs::Close();
    // Placeholders for every timestamp this test can plausibly take.
    std::vector<fs::path> placeholders;
    const std::time_t now = std::time(nullptr);
    // Occupies the names for the current second and the next four, so the store finds its first
    // choice taken if it opens within that time. A stamp needs 16 bytes with its terminator.
    for (std::time_t t = now; t < now + 5; ++t) {
        std::tm local{};
        localtime_r(&t, &local);
        char stamp[32];
        std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%S", &local);
        placeholders.push_back(_dir / (std::string("prefs.sqlite3.corrupt-") + stamp));
        WriteBytes(placeholders.back(), "placeholder");
    }
    WriteBytes(File(), "garbage, not a database");

    EXPECT_TRUE(Prefs::Open(_dir));

    for (const auto& placeholder : placeholders) EXPECT_EQ(ReadBytes(placeholder), "placeholder");
    const auto aside = AsideFiles();
    // Five placeholders and the moved file make six. A plain timestamp ends in digits, so just the
    // name with the added counter can end in "-1".
    ASSERT_EQ(aside.size(), placeholders.size() + 1);
    const auto moved =
        std::find_if(aside.begin(), aside.end(), [](const fs::path& p) { return p.string().ends_with("-1"); });
    ASSERT_NE(moved, aside.end());
    EXPECT_EQ(ReadBytes(*moved), "garbage, not a database");
    EXPECT_EQ(_errors.size(), 1u);
}

// SQLite reads a file of zero length as an empty database, so it is filled in place and not
// treated as damaged.
TEST_F(PrefsTest, EmptyFileIsAFreshStoreWithoutComplaint) {
    Prefs::Close();
    WriteBytes(File(), "");
    EXPECT_TRUE(Prefs::Open(_dir));
    Prefs::SetInt("k", 3);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("k"), 3);
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_TRUE(_errors.empty());
}

TEST_F(PrefsTest, UnwritableDataDirectoryKeepsWorkingInMemory) {
    Prefs::Close();
    WriteBytes(_dir / "plain-file", "x");
    // A regular file stands where a parent directory would be, so creating the directory fails
    // even for root, which permission bits would not ensure.
    const fs::path impossible = _dir / "plain-file" / "data";

    EXPECT_FALSE(Prefs::Open(impossible));

    ASSERT_EQ(_errors.size(), 1u);
    EXPECT_NE(_errors[0].find(impossible.string()), std::string::npos) << _errors[0];
    EXPECT_TRUE(Prefs::FilePath().empty());
    Prefs::SetInt("i", 4);
    Prefs::SetString("s", "kept");
    EXPECT_EQ(Prefs::GetInt("i"), 4);
    EXPECT_EQ(Prefs::GetString("s"), "kept");
    Prefs::DeleteKey("i");
    EXPECT_FALSE(Prefs::HasKey("i"));
    EXPECT_EQ(_errors.size(), 1u);
}

TEST_F(PrefsTest, StoreFileThatIsADirectoryIsLeftAloneAndMemoryIsUsed) {
    Prefs::Close();
    // The fixture already created a regular file of this name, and it has to go before a directory
    // can take its place. Unlike a damaged file, the directory is not renamed, and its content
    // must survive.
    fs::remove(File());
    fs::create_directory(File());
    WriteBytes(File() / "inside", "keep me");

    EXPECT_FALSE(Prefs::Open(_dir));

    ASSERT_EQ(_errors.size(), 1u);
    EXPECT_NE(_errors[0].find(File().string()), std::string::npos) << _errors[0];
    EXPECT_EQ(ReadBytes(File() / "inside"), "keep me");
    Prefs::SetFloat("f", 0.5f);
    EXPECT_EQ(Prefs::GetFloat("f"), 0.5f);
}

TEST_F(PrefsTest, FailedWriteMovesToMemoryWithTheValuesItHad) {
    Prefs::SetInt("before", 1);
    Prefs::Flush();  // its commit must not hold the lock the holder takes next
    {
        WriteLockHolder holder(File().string() + "-shm");
        ASSERT_TRUE(holder.Locked());
        Prefs::SetInt("during", 2);
        EXPECT_EQ(Prefs::GetInt("during"), 2);
        Prefs::Flush();  // the writer gives up after the busy timeout
    }
    // Same lock as in AWriteDoesNotWaitForTheDisk, but here the flush ran while it was held, so
    // the write failed. An empty FilePath marks the switch to memory, which holds the older value
    // as well as the one that failed.
    ASSERT_EQ(_errors.size(), 1u);
    EXPECT_NE(_errors[0].find(File().string()), std::string::npos) << _errors[0];
    EXPECT_TRUE(Prefs::FilePath().empty());
    EXPECT_EQ(Prefs::GetInt("before"), 1);
    EXPECT_EQ(Prefs::GetInt("during"), 2);
    Prefs::SetInt("later", 3);  // stays in memory without further complaint
    EXPECT_EQ(Prefs::GetInt("later"), 3);
    EXPECT_EQ(_errors.size(), 1u);

    Reopen();  // the file still holds everything written before the failure
    EXPECT_EQ(Prefs::GetInt("before"), 1);
    EXPECT_FALSE(Prefs::HasKey("during"));
}

// ---- Hostile disks ------------------------------------------------------------------------------

using Testing::FaultyDisk;

// Tied to the wording of the store's log line; rewording that message breaks the tests that call
// this.
bool SaysInMemory(const std::string& line) { return line.find("kept in memory") != std::string::npos; }

struct FirstRunCase {
    const char* name;
    bool emptyFile;  // else no file at all
    FaultyDisk::Fault fault;
};

class PrefsFirstRun : public PrefsTest, public ::testing::WithParamInterface<FirstRunCase> {};

// A first run whose store cannot be written still counts the levels up, in memory.
TEST_P(PrefsFirstRun, ProgressIsKeptInMemoryWhenTheStoreCannotBeWritten) {
    // The fixture's own store has to be closed and its file removed while the disk still works.
    // The fault is then set before the open, so the store meets it from its first access.
    Prefs::Close();
    fs::remove(File());
    if (GetParam().emptyFile) WriteBytes(File(), "");
    FaultyDisk disk;
    disk.Set(GetParam().fault);

    EXPECT_FALSE(Prefs::Open(_dir));

    ASSERT_EQ(_errors.size(), 1u);
    EXPECT_TRUE(SaysInMemory(_errors[0])) << _errors[0];
    // The first read finds nothing and gives 1, so the rounds store 2, 3 and 4. A store that
    // dropped its writes would stay at 2.
    for (int expected = 2; expected <= 4; ++expected) {
        Prefs::SetInt("Level_d_int", Prefs::GetInt("Level_d_int", 1) + 1);
        EXPECT_EQ(Prefs::GetInt("Level_d_int"), expected);
    }
    Prefs::SetString("s", "kept");
    EXPECT_EQ(Prefs::GetString("s"), "kept");
    EXPECT_EQ(_errors.size(), 1u) << _errors.back();
    EXPECT_EQ(ReadBytes(File()), "");  // nothing reached the disk, and no file is left damaged
}

INSTANTIATE_TEST_SUITE_P(PrefsFirstRuns, PrefsFirstRun,
                         ::testing::Values(FirstRunCase{"EmptyReadOnlyFile", true, FaultyDisk::Fault::ReadOnly},
                                           FirstRunCase{"EmptyFileOnAFullDisk", true, FaultyDisk::Fault::Full},
                                           FirstRunCase{"NoFileOnAFullDisk", false, FaultyDisk::Fault::Full},
                                           FirstRunCase{"NoFileInAReadOnlyDirectory", false,
                                                        FaultyDisk::Fault::ReadOnly}),
                         [](const auto& info) { return std::string(info.param.name); });

class PrefsFullDisk : public PrefsTest, public ::testing::WithParamInterface<bool> {};

// A saved level stays the level for the whole run, whether the disk is full before the store opens
// or fills up while the game runs, and the file on disk keeps what it held.
TEST_P(PrefsFullDisk, SavedValuesAreKeptForTheWholeRun) {
    const bool fullBeforeOpen = GetParam();
    FillStore();
    Prefs::SetInt("Level_d_int", 5);
    // The layer applies to connections opened after it exists, hence the close and the new open.
    // The close also comes before any fault is set, so level 5 and the filled keys are in the
    // file.
    FaultyDisk disk;
    Prefs::Close();
    if (fullBeforeOpen) disk.Set(FaultyDisk::Fault::Full);
    Prefs::Open(_dir);
    disk.Set(FaultyDisk::Fault::Full);

    EXPECT_EQ(Prefs::GetInt("Level_d_int"), 5);
    EXPECT_EQ(Prefs::GetString("key3"), std::string(200, 'd'));
    Prefs::SetInt("Level_d_int", 6);
    Prefs::SetString("key199", "changed");
    Prefs::Flush();
    EXPECT_EQ(Prefs::GetInt("Level_d_int"), 6);
    EXPECT_EQ(Prefs::GetString("key199"), "changed");
    EXPECT_EQ(Prefs::GetString("key3"), std::string(200, 'd'));
    // Two writes were made on the full disk, yet there is one error line: after the switch to
    // memory the store does not complain again.
    ASSERT_EQ(_errors.size(), 1u);
    EXPECT_TRUE(SaysInMemory(_errors[0])) << _errors[0];

    // With the fault lifted, the file is read afresh. The level is back at 5 and key199 at its 'r'
    // string, because the changes made on the full disk lived in memory alone.
    disk.Set(FaultyDisk::Fault::None);
    Reopen();
    EXPECT_EQ(Prefs::GetInt("Level_d_int"), 5);
    EXPECT_EQ(Prefs::GetString("key199"), std::string(200, 'a' + 199 % 26));
}

INSTANTIATE_TEST_SUITE_P(PrefsFullDisks, PrefsFullDisk, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "FullBeforeOpen" : "FullDuringTheRun"; });

// Several copies of the game started at once on a new data directory all create and use the file.
TEST_F(PrefsTest, CopiesStartingTogetherOnANewDataDirectoryAllUseTheFile) {
    Prefs::Close();
    constexpr int kCopies = 6;
    // Each round uses a directory that does not exist yet, so the race to create the file is run
    // four times.
    constexpr int kRounds = 4;
    for (int round = 0; round < kRounds; ++round) {
        const fs::path dir = _dir / ("new-" + std::to_string(round));
        // A starting gate: the children block on reading this pipe until the parent closes the
        // writing end, which releases them together. Each child has to close its own copy of that
        // end, or its read would not return.
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> copies;
        for (int copy = 0; copy < kCopies; ++copy) {
            const pid_t child = fork();
            ASSERT_NE(child, -1);
            if (child == 0) {
                EngineLog::SetEcho(false);
                close(go[1]);
                char ignored;
                (void)!read(go[0], &ignored, 1);  // returns when the parent lets every copy go
                const bool usesFile = Prefs::Open(dir);
                Prefs::SetInt("copy" + std::to_string(copy), copy);
                Prefs::Flush();
                // Expectations that fail in a child do not reach the parent's test run, so the
                // verdict travels as the exit status. The error list tested here is the child's
                // own copy.
                _exit(usesFile && _errors.empty() ? 0 : 1);
            }
            copies.push_back(child);
        }
        close(go[0]);
        close(go[1]);
        for (const pid_t child : copies) {
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
        ASSERT_TRUE(Prefs::Open(dir));
        // Finding all six values shows that no copy replaced a file another had already written
        // to. The default is -1 because copy 0 stores 0, which the usual default would hide.
        for (int copy = 0; copy < kCopies; ++copy) EXPECT_EQ(Prefs::GetInt("copy" + std::to_string(copy), -1), copy);
        Prefs::Close();
    }
    EXPECT_TRUE(_errors.empty());
}

}  // namespace
}  // namespace Engine

namespace Engine {
namespace {

// ---- In memory ----------------------------------------------------------------------------------

TEST_F(PrefsTest, AnInMemoryStoreStartsEmptyAndLeavesTheSavedFileAlone) {
    Prefs::SetInt("Level_d_int", 7);
    EnvironmentOverride env;
    // Points the default data directory at the saved game, so a store that fell back to opening it
    // would find the 7 and fail the checks below.
    env.Set("TARVEX_DATA_DIR", _dir.Path().string());

    Prefs::OpenInMemory();
    // Taken after the switch, so a last write by the file store as it is replaced does not count
    // as a change.
    const auto saved = fs::last_write_time(File());
    EXPECT_TRUE(Prefs::FilePath().empty());
    EXPECT_FALSE(Prefs::HasKey("Level_d_int")) << "the saved game is not read";
    Prefs::SetInt("Level_d_int", 30);
    EXPECT_EQ(Prefs::GetInt("Level_d_int"), 30);
    Prefs::DeleteAll();
    EXPECT_EQ(fs::last_write_time(File()), saved);

    Reopen();
    EXPECT_EQ(Prefs::GetInt("Level_d_int"), 7) << "the saved game is not written";
    EXPECT_TRUE(_errors.empty());
}

}  // namespace
}  // namespace Engine
