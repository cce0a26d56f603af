#pragma once

#include <QByteArray>
#include <QString>

namespace lw::notificator {

// Windows-1252 text (the packaging tool's names and manifests) as Unicode.
QString DecodeAnsi(const char* data, qsizetype length);
inline QString DecodeAnsi(const QByteArray& bytes) { return DecodeAnsi(bytes.constData(), bytes.size()); }

}  // namespace lw::notificator
