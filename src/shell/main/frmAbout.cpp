/*
 * Builds the About dialog in code: a picture on the left, and on the right the product name, a
 * link, the version and connection details, the legal text and an OK button. The details are read
 * once from the TManage instance while the dialog is constructed, so they do not follow later
 * changes. The constructor ends by fixing the size and centring the dialog, which needs the
 * finished layout. Enter and Escape both end in the OK button.
 */
#include "shell/main/frmAbout.h"

#include "shell/manage/Manage.h"

#include "platform/ui/app/ShellOpen.h"

#include <QFont>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Makes the label of one detail; its text can be selected with the mouse, so a user can copy the
// version or server name.
QLabel* Value(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About Accounting"));

    imgPicture = new QLabel(this);
    imgPicture->setObjectName(QStringLiteral("imgPicture"));
    imgPicture->setPixmap(QPixmap(PictureResource));
    imgPicture->setAlignment(Qt::AlignTop);

    lProductName = new QLabel(QStringLiteral("Ledgerwick"), this);
    lProductName->setObjectName(QStringLiteral("lProductName"));
    QFont title = lProductName->font();
    title.setPointSize(20);
    title.setBold(true);
    lProductName->setFont(title);

    // The href is only a marker that makes the text a link. QLabel does not open links itself by
    // default but emits linkActivated, and Label3Click then fetches the real address.
    Label3 = new QLabel(QStringLiteral("<a href=\"site\">Brindlecote, Inc.</a>"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setTextFormat(Qt::RichText);
    Label3->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(Label3, &QLabel::linkActivated, this, [this] { Label3Click(); });

    lLegal = new QLabel(QStringLiteral("Copyright \u00A9 Brindlecote, Inc. All rights reserved.\n"
                                       "This program may be used, copied and handed on only as its licence allows."),
                        this);
    lLegal->setObjectName(QStringLiteral("lLegal"));
    lLegal->setWordWrap(true);

    // Without a TManage instance the dialog still opens, with the four values empty.
    const TManage* manage = TManage::Instance();
    lVersion = Value(this, "lVersion", manage ? manage->VersionText() : QString());
    lServerName = Value(this, "lServerName", manage ? manage->ServerName() : QString());
    lDBName = Value(this, "lDBName", manage ? manage->DatabaseName() : QString());
    lUserName = Value(this, "lUserName", manage ? manage->UserName() : QString());

    auto* values = new QGridLayout;
    values->setHorizontalSpacing(12);
    const std::pair<const char*, QLabel*> rows[] = {
        {"Version:", lVersion}, {"Server Name:", lServerName}, {"Database Name:", lDBName}, {"User Name:", lUserName}};
    int row = 0;
    for (const auto& [caption, value] : rows) {
        values->addWidget(new QLabel(QLatin1String(caption), this), row, 0);
        // The row number is raised only here, after the caption has been placed, so caption and
        // value share a row.
        values->addWidget(value, row++, 1);
    }
    values->setColumnStretch(1, 1);

    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setDefault(true);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    text->setContentsMargins(0, 12, 0, 0);
    text->addWidget(lProductName);
    text->addWidget(Label3);
    text->addSpacing(12);
    text->addLayout(values);
    text->addSpacing(12);
    text->addWidget(lLegal);
    text->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    text->addLayout(buttons);

    auto* main = new QHBoxLayout(this);
    main->setContentsMargins(0, 0, 12, 12);
    main->setSpacing(16);
    main->addWidget(imgPicture);
    main->addLayout(text, 1);
    // The dialog takes the size its layout asks for and the user cannot resize it.
    main->setSizeConstraint(QLayout::SetFixedSize);
    // A word-wrapped label has no height until its width is known; the fixed width settles it and
    // with it the height of the dialog.
    lLegal->setFixedWidth(320);
    // Runs the layout now instead of when the dialog is shown, because the centring below reads
    // the dialog's size from rect().
    main->activate();
    // The available area leaves out the task bar. On an area of 1920 by 1040 at the origin the
    // centre is 959, 519; a 600 by 400 dialog has its centre at 299, 199, so it moves to 660, 320.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmAbout::keyPressEvent(QKeyEvent* event)
{
    // OK is also the cancel button: Escape closes with OK.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // QDialog would reject on Escape; clicking the button accepts instead, so both ways of
        // closing give the same result.
        btnOk->click();
        return;
    }
    // Other keys keep the dialog's standard handling, including Enter, which presses the default
    // button.
    QDialog::keyPressEvent(event);
}

void TfrmAbout::Label3Click()
{
    const QString site = TManage::WebSite();
    // With no address set, a click on the link does nothing.
    if (!site.isEmpty())
        lw::ui::ShellOpen::Open(QUrl(site));
}
