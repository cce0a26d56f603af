/*
 * Keeps a file's contents in memory in step with the disk, under a lock file beside it. Reading
 * and Changing in the header take the mutex and a FileLock, then call Refresh, which runs the
 * subclass's Clear and Load when the file's identity, size or times differ from those KeepLoaded
 * recorded. A change ends in Replace, which writes Save's bytes to a temporary file and renames it
 * over the old one. A failed load or change drops the cached state through Invalidate, so the next
 * call loads afresh.
 */
#include "platform/registry/StoredFile.h"

#include "platform/registry/ERegistryException.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lw::registry {

namespace {

QString ErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

long long Nanoseconds(const timespec& ts)
{
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

bool WriteAll(int fd, const QByteArray& bytes)
{
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take fewer bytes than asked, so the loop goes on from where it stopped.
        p += n;
        left -= n;
    }
    return true;
}

bool ReadAll(int fd, QByteArray& bytes)
{
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0)
            return true;
        bytes.append(buffer, n);
    }
}

}  // namespace

StoredFile::FileLock::FileLock(const QByteArray& path, bool exclusive)
{
    FFd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (FFd < 0) {
        // A reader in a folder it cannot write still reads safely: the file
        // is only ever replaced whole.
        if (!exclusive)
            return;
        throw ERegistryException(QStringLiteral("Cannot open the lock file '%1': %2")
                                     .arg(QFile::decodeName(path), ErrorText(errno)));
    }
    while (::flock(FFd, exclusive ? LOCK_EX : LOCK_SH) != 0) {
        if (errno == EINTR)
            continue;
        const int error = errno;
        ::close(FFd);
        // Marks the lock as not held, so the destructor does not close the descriptor again. A
        // reader then goes on without a lock.
        FFd = -1;
        if (!exclusive)
            return;
        throw ERegistryException(QStringLiteral("Cannot lock the file '%1': %2")
                                     .arg(QFile::decodeName(path), ErrorText(error)));
    }
}

StoredFile::FileLock::~FileLock()
{
    if (FFd >= 0)
        ::close(FFd);  // releases the lock
}

StoredFile::StoredFile(QString path)
    : FPath(std::move(path)),
      FNativePath(QFile::encodeName(FPath)),
      FLockPath(QFile::encodeName(FPath + QStringLiteral(".lock")))
{
}

StoredFile::~StoredFile()
{
    Pin(-1);
}

void StoredFile::Pin(int fd)
{
    if (FPinned >= 0)
        ::close(FPinned);
    FPinned = fd;
}

void StoredFile::KeepLoaded(int fd, const struct ::stat& st)
{
    // Ownership of fd passes to FPinned, so callers must not close it afterwards.
    Pin(fd);
    FDev = st.st_dev;
    FIno = st.st_ino;
    FSize = st.st_size;
    FMtimeNs = Nanoseconds(st.st_mtim);
    FCtimeNs = Nanoseconds(st.st_ctim);
    FState = State::Loaded;
}

void StoredFile::Invalidate()
{
    Clear();
    Pin(-1);
    FState = State::Unknown;
}

void StoredFile::Refresh()
{
    struct stat st {};
    if (::stat(FNativePath.constData(), &st) != 0) {
        if (errno != ENOENT)
            throw ERegistryException(QStringLiteral("Cannot read the registry file '%1': %2").arg(FPath, ErrorText(errno)));
        // A missing file means empty contents, not an error. Contents are cleared once, when the
        // file is first found missing.
        if (FState != State::Absent) {
            Clear();
            Pin(-1);
            FState = State::Absent;
        }
        return;
    }
    // Size alone would miss an edit of the same length, so identity and both times are compared as
    // well.
    if (FState == State::Loaded && st.st_dev == FDev && st.st_ino == FIno && st.st_size == FSize
        && Nanoseconds(st.st_mtim) == FMtimeNs && Nanoseconds(st.st_ctim) == FCtimeNs)
        return;

    const int fd = ::open(FNativePath.constData(), O_RDONLY | O_CLOEXEC);
    QByteArray bytes;
    // fstat overwrites st with the opened file's data, so what KeepLoaded records belongs to the
    // bytes read, even if the path was replaced after stat.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !ReadAll(fd, bytes)) {
        const int error = errno;
        if (fd >= 0)
            ::close(fd);
        Invalidate();
        throw ERegistryException(QStringLiteral("Cannot read the registry file '%1': %2").arg(FPath, ErrorText(error)));
    }
    Clear();
    try {
        Load(bytes);
    } catch (...) {
        ::close(fd);
        Invalidate();
        throw;
    }
    KeepLoaded(fd, st);
}

void StoredFile::Replace()
{
    const QByteArray bytes = Save();
    // The temporary file lies in the same folder, because rename works only within one file
    // system. mkostemp fills in the X's in place.
    QByteArray temp = FNativePath + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);  // created 0600
    if (fd < 0)
        throw ERegistryException(QStringLiteral("Cannot write the registry file '%1': %2").arg(FPath, ErrorText(errno)));
    struct stat st {};
    // The order matters: the bytes are synced before the rename makes them visible, and fstat
    // comes last so that the recorded change time includes any effect of the rename.
    if (::fchmod(fd, 0600) != 0 || !WriteAll(fd, bytes) || ::fsync(fd) != 0
        || ::rename(temp.constData(), FNativePath.constData()) != 0 || ::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temp.constData());
        throw ERegistryException(QStringLiteral("Cannot write the registry file '%1': %2").arg(FPath, ErrorText(error)));
    }
    // The rename itself must survive a crash too.
    const QByteArray folder = QFile::encodeName(QFileInfo(FPath).absolutePath());
    if (const int dirFd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    // The file just written counts as loaded, so the next Refresh need not parse it again.
    KeepLoaded(fd, st);
}

}  // namespace lw::registry
