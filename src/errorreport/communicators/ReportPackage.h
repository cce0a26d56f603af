#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

// The report package: entries one after the other, each
//   uint32 LE compressed size C, uint32 LE name length N, N name bytes,
//   C bytes of one zlib stream (level 9) of the entry's data.
class TReportPackage {
public:
    void AppendEntry(const QString& name, const QByteArray& data);
    const QByteArray& Bytes() const { return FBytes; }

    // "Report.xml" with the report text, then, when asked, one "<form name>.jpg"
    // per open form (the reporter's own windows and forms that cannot be
    // pictured are skipped).
    static QByteArray Build(const QString& reportText, bool screenShots, int quality);

    // "ScreenShotCompression" as a JPEG quality: 70 unless a number in 1 to 100.
    static int Quality(const QString& setting);
    // JPEG bytes of the image; empty when it cannot be encoded.
    static QByteArray EncodeJpeg(const QImage& image, int quality);

private:
    QByteArray FBytes;
};
