#pragma once

#include <QString>

// A four-part version "Major.Minor.Release.Build": the database version, a news
// update's version and an update package's version.
class TVersionInfo {
public:
    TVersionInfo() = default;
    TVersionInfo(int major, int minor, int release, int build);
    // Raises EConvertError for a malformed text.
    explicit TVersionInfo(const QString& text);

    int Major = 0;
    int Minor = 0;
    int Release = 0;
    int Build = 0;

    // 0 on success, -1 on a malformed text; the parts read before the error keep their new values.
    int Parse(const QString& text);
    bool IsEqual(const TVersionInfo& other) const;
    bool Equals(int major, int minor, int release, int build) const;
    // True when a is lower than b (Major, then Minor, then Release, then Build).
    static bool IsLess(const TVersionInfo& a, const TVersionInfo& b);
    QString Text() const;
};
