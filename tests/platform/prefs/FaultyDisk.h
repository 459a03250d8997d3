#pragma once
// Puts an SQLite file layer in front of the real one, as the default for every connection opened
// while it lives, and makes the disk under it behave badly on demand: full (nothing may grow,
// including the shared WAL index) or read-only (files open for reading only, as for a player who
// may not write them). The store under test runs its real code on top.
namespace Engine::Testing {

class FaultyDisk {
public:
    enum class Fault { None, Full, ReadOnly };

    FaultyDisk();
    ~FaultyDisk();
    FaultyDisk(const FaultyDisk&) = delete;
    FaultyDisk& operator=(const FaultyDisk&) = delete;

    void Set(Fault fault);
};

}  // namespace Engine::Testing
