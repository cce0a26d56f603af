/*
 * Builds the binary package that carries a report: the XML text first, then, if wanted, a JPEG
 * picture of each reported form that can be pictured. Build drives the rest, taking pictures
 * through EncodeJpeg and adding each piece with AppendEntry, which compresses it and puts a small
 * header before it. A picture that fails is left out, whereas an entry that cannot be compressed
 * raises and ends the whole package.
 */
#include "errorreport/communicators/ReportPackage.h"

#include "errorreport/dialogs/UIState.h"
#include "platform/core/AnsiText.h"
#include "platform/core/Exception.h"

#include <QPixmap>
#include <QWidget>
#include <QtEndian>

#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>
#include <zlib.h>

namespace {

struct JpegError {
    // Must stay the first member: the library knows only a pointer to this part, and OnJpegError
    // casts it back to the whole JpegError.
    jpeg_error_mgr Manager;
    std::jmp_buf Jump;
};

void OnJpegError(j_common_ptr info)
{
    // The library expects error_exit not to return, so control jumps back to the setjmp in
    // Compress, which cleans up and returns false.
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->Jump, 1);
}

// Plain C-style frame: nothing here has a destructor the jump could skip.
bool Compress(const unsigned char* rgb, int width, int height, int stride, int quality,
              unsigned char** out, unsigned long* size)
{
    jpeg_compress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.Manager);
    error.Manager.error_exit = OnJpegError;
    // Set before the first library call that can fail; setjmp returns 0 now and 1 when OnJpegError
    // jumps back here.
    if (setjmp(error.Jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Steps by stride, not by width * 3, because QImage pads its rows to a multiple of 4
        // bytes: a row 101 pixels wide has 303 bytes of colour but takes 304.
        JSAMPROW row = const_cast<unsigned char*>(rgb + size_t(info.next_scanline) * size_t(stride));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

void TReportPackage::AppendEntry(const QString& name, const QByteArray& data)
{
    // The largest size the compressed data can need. compress2 takes this as the room available
    // and overwrites it with the length really used, to which the array is cut afterwards.
    uLongf size = compressBound(uLong(data.size()));
    QByteArray packed(qsizetype(size), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()), 9) != Z_OK)
        throw lw::Exception(QStringLiteral("Cannot compress %1").arg(name));
    packed.truncate(qsizetype(size));
    const QByteArray nameBytes = lw::EncodeAnsi(name);
    // With the name "Report.xml" and 300 compressed bytes the header is 2C 01 00 00 0A 00 00 00,
    // and the entry takes 8 + 10 + 300 = 318 bytes.
    char header[8];
    qToLittleEndian<quint32>(quint32(packed.size()), header);
    qToLittleEndian<quint32>(quint32(nameBytes.size()), header + 4);
    FBytes.append(header, 8);
    FBytes.append(nameBytes);
    FBytes.append(packed);
}

int TReportPackage::Quality(const QString& setting)
{
    bool ok = false;
    const int quality = setting.trimmed().toInt(&ok);
    // "85" gives 85; an empty text, "high", "0" and "101" all fall back to 70.
    return ok && quality >= 1 && quality <= 100 ? quality : 70;
}

QByteArray TReportPackage::EncodeJpeg(const QImage& image, int quality)
{
    if (image.isNull())
        return {};
    // Compress expects three bytes per pixel in the order red, green, blue, which is what this
    // format guarantees whatever the source image was.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    const bool ok = Compress(rgb.constBits(), rgb.width(), rgb.height(), int(rgb.bytesPerLine()),
                             quality, &out, &size);
    QByteArray bytes;
    if (ok && out)
        bytes = QByteArray(reinterpret_cast<const char*>(out), qsizetype(size));
    // The JPEG library allocated this buffer with malloc, so it is released with free, after the
    // QByteArray has taken its own copy.
    std::free(out);
    return bytes;
}

QByteArray TReportPackage::Build(const QString& reportText, bool screenShots, int quality)
{
    TReportPackage package;
    package.AppendEntry(QStringLiteral("Report.xml"), reportText.toUtf8());
    if (screenShots) {
        for (QWidget* form : TUIState::ReportedForms()) {
            const QPixmap picture = form->grab();
            const QByteArray jpeg = picture.isNull() ? QByteArray()
                                                     : EncodeJpeg(picture.toImage(), quality);
            if (!jpeg.isEmpty())
                package.AppendEntry(form->objectName() + ".jpg", jpeg);
        }
    }
    return package.Bytes();
}
