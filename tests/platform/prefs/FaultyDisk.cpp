/*
 * Registers a SQLite VFS that sits in front of the default one and makes the disk look full or
 * read-only on request. Once a FaultyDisk is constructed, connections that name no VFS open their
 * files through it. Open wraps the real file, and the file methods forward to that real file, with
 * a few of them consulting the current fault first. The fault and both VFS pointers are
 * process-wide and unlocked, so keep one FaultyDisk alive at a time and construct it before
 * opening the databases under test.
 */
#include "FaultyDisk.h"

#include <sqlite3.h>

namespace Engine::Testing {
namespace {

FaultyDisk::Fault g_fault = FaultyDisk::Fault::None;
sqlite3_vfs* g_real = nullptr;
// SQLite keeps a pointer to this struct while it is registered, so it needs static storage.
sqlite3_vfs g_vfs{};

// SQLite sees only a sqlite3_file pointer, so base must stay the first member for the casts to
// File to hold.
struct File {
    sqlite3_file base;
    sqlite3_file* real;  // allocated right after this struct
};

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

// Takes end as the offset just past the last byte. With a 4096-byte file, writing 4096 bytes at
// offset 0 gives end 4096 and does not grow it, while the same write at 4096 gives 8192 and does.
// A failed size query counts as growth.
bool Grows(sqlite3_file* file, sqlite3_int64 end) {
    sqlite3_int64 size = 0;
    return Real(file)->pMethods->xFileSize(Real(file), &size) != SQLITE_OK || end > size;
}

int Close(sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); }
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // Overwriting bytes the file already holds still works on a full disk; a growing write is
    // refused whole, before any of it reaches the real file.
    if (g_fault == FaultyDisk::Fault::Full && Grows(f, offset + amount)) return SQLITE_FULL;
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    if (g_fault == FaultyDisk::Fault::Full && Grows(f, size)) return SQLITE_FULL;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int FileControl(sqlite3_file* f, int op, void* arg) { return Real(f)->pMethods->xFileControl(Real(f), op, arg); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }
// On a full disk a region of the shared WAL index that does not exist yet cannot be made.
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    const bool full = g_fault == FaultyDisk::Fault::Full;
    // With extend forced to 0, the real VFS maps regions that exist and reports a missing one as
    // SQLITE_OK with a null pointer. That becomes an error only if the caller asked to extend;
    // otherwise null is a normal answer and passes through.
    const int rc = Real(f)->pMethods->xShmMap(Real(f), region, size, full ? 0 : extend, out);
    if (rc == SQLITE_OK && full && extend && *out == nullptr) return SQLITE_IOERR_SHMSIZE;
    return rc;
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); }
int ShmUnmap(sqlite3_file* f, int deleteFlag) { return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag); }
int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

// Entries are positional and must follow the order of sqlite3_io_methods. Version 3 promises the
// shared-memory and fetch methods, so the real file has to provide them too.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapper = reinterpret_cast<File*>(file);
    // SQLite calls xClose only when pMethods is set, so it stays null until the real open has
    // shown there is something to close.
    wrapper->base.pMethods = nullptr;
    wrapper->real = reinterpret_cast<sqlite3_file*>(wrapper + 1);
    // Turns READWRITE | CREATE (2 | 4) into READONLY (1). CREATE goes as well because it is only
    // valid with READWRITE, so a missing file fails to open instead of being created.
    if (g_fault == FaultyDisk::Fault::ReadOnly && (flags & SQLITE_OPEN_READWRITE))
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    int opened = 0;
    const int rc = g_real->xOpen(g_real, name, wrapper->real, flags, &opened);
    if (outFlags) *outFlags = opened;
    // Tests the real pMethods rather than rc: a failed open may still set it, and SQLite then
    // expects a close, which must reach the real file.
    if (wrapper->real->pMethods) wrapper->base.pMethods = &kMethods;
    return rc;
}
int Delete(sqlite3_vfs*, const char* name, int syncDir) { return g_real->xDelete(g_real, name, syncDir); }
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    const int rc = g_real->xAccess(g_real, name, flags, out);
    // Existence checks keep their true answer; only the question of whether the file is writable
    // is overridden.
    if (rc == SQLITE_OK && flags == SQLITE_ACCESS_READWRITE && g_fault == FaultyDisk::Fault::ReadOnly) *out = 0;
    return rc;
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_real->xFullPathname(g_real, name, size, out);
}
void* DlOpen(sqlite3_vfs*, const char* name) { return g_real->xDlOpen(g_real, name); }
void DlError(sqlite3_vfs*, int size, char* out) { g_real->xDlError(g_real, size, out); }
void (*DlSym(sqlite3_vfs*, void* handle, const char* symbol))(void) { return g_real->xDlSym(g_real, handle, symbol); }
void DlClose(sqlite3_vfs*, void* handle) { g_real->xDlClose(g_real, handle); }
int Randomness(sqlite3_vfs*, int size, char* out) { return g_real->xRandomness(g_real, size, out); }
int Sleep(sqlite3_vfs*, int microseconds) { return g_real->xSleep(g_real, microseconds); }
int CurrentTime(sqlite3_vfs*, double* out) { return g_real->xCurrentTime(g_real, out); }
int GetLastError(sqlite3_vfs*, int size, char* out) { return g_real->xGetLastError(g_real, size, out); }
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* out) { return g_real->xCurrentTimeInt64(g_real, out); }

}  // namespace

FaultyDisk::FaultyDisk() {
    sqlite3_initialize();
    // Must run before the registration below, or the lookup would return this wrapper and its
    // calls would forward to themselves.
    g_real = sqlite3_vfs_find(nullptr);
    g_fault = Fault::None;
    g_vfs = sqlite3_vfs{};
    g_vfs.iVersion = 2;
    // SQLite allocates this many bytes per file, which makes room for the real file's state
    // directly behind File, where Open places it.
    g_vfs.szOsFile = static_cast<int>(sizeof(File)) + g_real->szOsFile;
    g_vfs.mxPathname = g_real->mxPathname;
    g_vfs.zName = "tarvex-faulty-disk";
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_vfs.xAccess = Access;
    g_vfs.xFullPathname = FullPathname;
    g_vfs.xDlOpen = DlOpen;
    g_vfs.xDlError = DlError;
    g_vfs.xDlSym = DlSym;
    g_vfs.xDlClose = DlClose;
    g_vfs.xRandomness = Randomness;
    g_vfs.xSleep = Sleep;
    g_vfs.xCurrentTime = CurrentTime;
    g_vfs.xGetLastError = GetLastError;
    g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    sqlite3_vfs_register(&g_vfs, 1);
}

FaultyDisk::~FaultyDisk() {
    sqlite3_vfs_unregister(&g_vfs);
    // Makes the saved VFS the default again explicitly, whatever others are registered.
    sqlite3_vfs_register(g_real, 1);
    g_fault = Fault::None;
}

// Full affects files already open from their next call. ReadOnly acts only in Open and Access, so
// set it before opening the database; existing handles keep their write access.
void FaultyDisk::Set(Fault fault) { g_fault = fault; }

}  // namespace Engine::Testing
