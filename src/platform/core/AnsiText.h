#pragma once

#include <QByteArray>
#include <QString>

namespace lw {

// Windows-1252 ("ANSI"), the code page of names in update archives and error-report
// packages.
QString DecodeAnsi(const char* data, qsizetype length);
inline QString DecodeAnsi(const QByteArray& bytes) { return DecodeAnsi(bytes.constData(), bytes.size()); }
// A character the code page lacks becomes "_" (one per character, never "?", which
// a file name cannot hold).
QByteArray EncodeAnsi(const QString& text);

}  // namespace lw
