#pragma once

#include <functional>

// One business action's transaction, begun through a provider (TEZDataProvider or the
// engine's gateway) so the provider's journal restores the saved objects on rollback.
// Commit() ends it; otherwise the destructor rolls it back, logging a failed rollback
// and never throwing, so the error that ended the action is the one that travels on.
class ScopedTransaction {
public:
    enum class Mode {
        Begin,             // always begins (a savepoint inside an open transaction)
        Join,              // works inside the caller's open transaction; commits and rolls back nothing
        BeginUnlessOpen,   // begins only when none is open, else joins
    };

    template <class Provider>
    explicit ScopedTransaction(Provider& provider, Mode mode = Mode::Begin)
        : FCommit([&provider] { provider.CommitTrans(); }),
          FRollback([&provider] { provider.RollbackTrans(); }),
          FOpen([&provider] { return provider.InTransaction(); })
    {
        FOwn = mode == Mode::Begin || (mode == Mode::BeginUnlessOpen && !provider.InTransaction());
        if (FOwn)
            provider.BeginTrans();
        FActive = FOwn;
    }
    ~ScopedTransaction();
    ScopedTransaction(const ScopedTransaction&) = delete;
    ScopedTransaction& operator=(const ScopedTransaction&) = delete;

    // Whether this object began the transaction it ends.
    bool Own() const { return FOwn; }
    // Commits a transaction this object began; nothing for a joined one.
    void Commit();
    // Rolls back a transaction this object began and that is still open; raises what
    // the rollback raises (for the actions that report a failed rollback).
    void Rollback();

private:
    std::function<void()> FCommit;
    std::function<void()> FRollback;
    std::function<bool()> FOpen;
    bool FOwn = false;
    bool FActive = false;   // begun here and neither committed nor rolled back yet
};
