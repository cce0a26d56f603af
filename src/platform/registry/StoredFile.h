#pragma once

#include <QByteArray>
#include <QString>

#include <mutex>
#include <sys/types.h>

struct stat;

namespace lw::registry {

// A settings file shared by several processes. Its contents are kept in
// memory and re-read only when the file changed. Readers hold a shared flock
// on "<file>.lock", writers an exclusive one; a writer re-reads, changes and
// replaces the file atomically (temporary file, fsync, rename), so a reader
// never sees half a file and no writer's change is lost.
class StoredFile {
public:
    explicit StoredFile(QString path);
    virtual ~StoredFile();
    StoredFile(const StoredFile&) = delete;
    StoredFile& operator=(const StoredFile&) = delete;

    const QString& Path() const { return FPath; }

protected:
    // fn reads the in-memory contents, which are current.
    template <class Fn>
    auto Reading(Fn&& fn)
    {
        std::lock_guard guard(FMutex);
        FileLock lock(FLockPath, false);
        Refresh();
        return fn();
    }

    // fn changes the in-memory contents and answers whether it changed
    // anything; when it did, the file is replaced. Answers fn's answer.
    template <class Fn>
    bool Changing(Fn&& fn)
    {
        std::lock_guard guard(FMutex);
        FileLock lock(FLockPath, true);
        try {
            Refresh();
            const bool changed = fn();
            if (changed)
                Replace();
            return changed;
        } catch (...) {
            Invalidate();
            throw;
        }
    }

    // Parse the file's bytes into memory (an empty file is empty contents);
    // throw ERegistryException when they are damaged.
    virtual void Load(const QByteArray& bytes) = 0;
    virtual QByteArray Save() const = 0;
    virtual void Clear() = 0;

private:
    class FileLock {
    public:
        FileLock(const QByteArray& path, bool exclusive);
        ~FileLock();
        FileLock(const FileLock&) = delete;
        FileLock& operator=(const FileLock&) = delete;

    private:
        int FFd = -1;
    };

    enum class State { Unknown, Absent, Loaded };

    void Refresh();
    void Replace();
    void Invalidate();
    void Pin(int fd);
    // Holds the file just read or written (fd, its st) as the one loaded.
    void KeepLoaded(int fd, const struct ::stat& st);

    std::mutex FMutex;
    QString FPath;
    QByteArray FNativePath;
    QByteArray FLockPath;
    State FState = State::Unknown;
    // The file last read or written stays open: while we hold it, its inode
    // cannot be reused, so an unchanged inode number means an unchanged file.
    int FPinned = -1;
    dev_t FDev = 0;
    ino_t FIno = 0;
    off_t FSize = 0;
    long long FMtimeNs = 0;
    long long FCtimeNs = 0;
};

}  // namespace lw::registry
