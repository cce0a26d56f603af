#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

struct chmFile;

namespace lw::help {

// A compiled help file opened read-only. Stream names are looked up without regard to
// case; compressed streams are inflated by chmlib. Every failure raises an
// lw::Exception naming the file.
class ChmFile {
public:
    explicit ChmFile(const QString& path);
    ~ChmFile();
    ChmFile(const ChmFile&) = delete;
    ChmFile& operator=(const ChmFile&) = delete;

    const QString& Path() const { return FPath; }
    // The names of the top-level streams ("/toc.hhc"), in the file's order.
    QStringList TopLevelEntries() const;
    // The whole stream ("/company/company.html" or "company/company.html").
    QByteArray Read(const QString& stream) const;
    bool Contains(const QString& stream) const;

private:
    [[noreturn]] void Fail(const QString& what) const;

    QString FPath;
    chmFile* FHandle = nullptr;
};

// "mk:@MSITStore:<file>::/<stream>" taken apart: "\" reads as "/", doubled
// separators are dropped. Empty file for any other address.
struct ChmAddress {
    QString File;
    QString Stream;
    QString Anchor;
    static ChmAddress Parse(const QString& address);
};

}  // namespace lw::help
