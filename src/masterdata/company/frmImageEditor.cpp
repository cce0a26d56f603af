/*
 * Lets the user choose a logo picture and holds it in FPicture until the caller reads it back. A
 * picture from a file or the clipboard goes through Fit, which scales it, paints it on white and
 * redraws the preview, while SetPicture takes the caller's image as it is. OK and Cancel only set
 * the dialog's result: Cancel does not bring back the earlier picture, so the caller must look at
 * the result before using Picture().
 */
#include "masterdata/company/frmImageEditor.h"

#include "masterdata/company/CompanyRules.h"

#include "platform/core/Exception.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/ModalRunner.h"

#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

TfrmImageEditor::TfrmImageEditor(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmImageEditor"));
    setWindowTitle(QStringLiteral("ImageEditor"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    // The area one pixel larger on each side than the picture it frames.
    EditImage = new QLabel(this);
    EditImage->setObjectName(QStringLiteral("EditImage"));
    // A logo area of 205 x 65 gives a label of 207 x 67, which leaves room for the one-pixel box
    // frame.
    EditImage->setFixedSize(LogoArea.width() + 2, LogoArea.height() + 2);
    EditImage->setFrameShape(QFrame::Box);
    // The label does not scale its pixmap, so a picture smaller than the area sits in the top left
    // corner.
    EditImage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    left->addWidget(EditImage);
    left->addWidget(new QLabel(QStringLiteral("The recommended size 205:65 pixels"), this));
    left->addStretch();
    row->addLayout(left);
    auto* buttons = new QVBoxLayout;
    // Adds each button to the column in the order of the calls; the dialog is the parent and
    // deletes them.
    const auto button = [&](const char* text, const char* name) {
        auto* b = new QPushButton(QString::fromLatin1(text), this);
        b->setObjectName(QString::fromLatin1(name));
        buttons->addWidget(b);
        return b;
    };
    btnLoad = button("&Load...", "btnLoad");
    btnClip = button("Clipboard...", "btnClip");
    btnClear = button("Clear...", "btnClear");
    buttons->addStretch();
    row->addLayout(buttons);
    layout->addLayout(row);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    bottom->addWidget(btnOK);
    bottom->addWidget(BtnCancel);
    layout->addLayout(bottom);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnLoad, &QPushButton::clicked, this, &TfrmImageEditor::LoadClicked);
    connect(btnClip, &QPushButton::clicked, this, &TfrmImageEditor::Paste);
    connect(btnClear, &QPushButton::clicked, this, &TfrmImageEditor::Clear);
}

TfrmImageEditor::~TfrmImageEditor() = default;

void TfrmImageEditor::SetPicture(const QImage& picture)
{
    FPicture = picture;
    Show();
}

// Redraws the preview from FPicture and has nothing to do with QWidget::show(). Whatever changes
// FPicture must call it, or the label keeps the old picture.
void TfrmImageEditor::Show()
{
    EditImage->setPixmap(FPicture.isNull() ? QPixmap() : QPixmap::fromImage(FPicture));
}

void TfrmImageEditor::LoadClicked()
{
    QFileDialog dialog(this, QString(), QString(),
                       QStringLiteral("All (*.bmp *.jpg *.jpeg *.gif);;Bitmap (*.bmp);;JPEG (*.jpg *.jpeg);;CompuServe GIF Image (*.gif)"));
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // A name typed without an extension gets this one, so "logo" is looked up as "logo.bmp".
    dialog.setDefaultSuffix(QStringLiteral("bmp"));
    if (lw::ui::ModalRunner::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // LoadFile reports failures by throwing. They are caught here because an exception must not
    // travel out of a slot into Qt's event loop.
    try {
        LoadFile(dialog.selectedFiles().first());
    } catch (const std::exception& e) {
        lw::ui::Application::HandleException(e);
    }
}

void TfrmImageEditor::LoadFile(const QString& fileName)
{
    // Only the part after the last dot counts, in lower case: "logo.v2.JPG" gives "jpg". A name
    // without a dot gives an empty extension and ends in the exception below.
    const QString extension = QFileInfo(fileName).suffix().toLower();
    const char* format = nullptr;
    if (extension == QLatin1String("bmp"))
        format = "BMP";
    else if (extension == QLatin1String("jpg") || extension == QLatin1String("jpeg"))
        format = "JPEG";
    else if (extension == QLatin1String("gif"))
        format = "GIF";
    else if (extension == QLatin1String("ico"))
        return;
    else
        throw lw::Exception(QStringLiteral("Unknown picture file extension (.%1)").arg(extension));
    QImageReader reader(fileName, format);
    const QImage image = reader.read();
    if (image.isNull())
        throw lw::Exception(reader.errorString());
    Fit(image);
}

void TfrmImageEditor::Paste()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // A clipboard without a picture, such as copied text, leaves the current picture alone.
    if (!data || !data->hasImage())
        return;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    if (!image.isNull())
        Fit(image);
}

void TfrmImageEditor::Clear()
{
    FPicture = QImage();
    Show();
}

void TfrmImageEditor::Fit(const QImage& image)
{
    const QSize size = FitPicture(image.size());
    // RGB32 has no transparency, so the canvas is filled with white first and the transparent
    // parts of a GIF or pasted picture come out white.
    QImage fitted(size, QImage::Format_RGB32);
    fitted.fill(Qt::white);
    QPainter painter(&fitted);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    // Painting must be finished before the image is handed to FPicture.
    painter.end();
    FPicture = fitted;
    Show();
}
