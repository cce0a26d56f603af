/*
 * Compares the database's version with the program's, then fetches news rows through the manager's
 * gateway and lists the text messages among them. The constructor reads the last-read date from
 * the machine registry into FLastReadDate; StartUp then checks the version and loads the news.
 * LoadNews fills lbNews and FDetailTexts in step, so a row number finds the detail text when a
 * line is double-clicked. It opens the window itself when there is something to list, and the
 * "Show all messages" box calls it again to refill the open window.
 */
#include "shell/start/frmNotifications.h"

#include "shell/manage/Manage.h"
#include "shell/start/frmNewsMSG.h"

#include "engine/operations/AEDataProvider.h"
#include "news/NewsKeys.h"
#include "news/NewsText.h"
#include "news/TextMessage.h"
#include "news/WebMessage.h"
#include "objmodel/settings/SettingKey.h"
#include "objmodel/settings/SettingValue.h"
#include "platform/core/Exception.h"
#include "platform/core/ProgramInfo.h"
#include "platform/core/ScreenServices.h"
#include "platform/db/RecordSet.h"
#include "platform/registry/Registry.h"
#include "platform/ui/app/MessageBox.h"
#include "platform/ui/app/ModalRunner.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>

namespace {

Q_LOGGING_CATEGORY(lcNews, "lw.shell.news")

const QString LastReadName = QString::fromLatin1(lw::news::LastReadMessage);
const QString Suffix = QStringLiteral(" . . .");

lw::TDateTime FirstNewsDate()
{
    return lw::DateToSerial(QDate(2000, 1, 1));
}

// The key opened (made when missing) and "Last Read Message" written as the first
// news date when missing; answers its value.
lw::TDateTime OpenLastRead(lw::registry::Registry& machine)
{
    machine.OpenKey(QString::fromLatin1(lw::news::NotificatorKey), true);
    if (const auto stored = machine.ReadDateTime(LastReadName))
        return *stored;
    machine.WriteDateTime(LastReadName, FirstNewsDate());
    return FirstNewsDate();
}

}  // namespace

QString FitNewsLine(const QString& line, const QFontMetrics& metrics, int width)
{
    if (metrics.horizontalAdvance(line) <= width)
        return line;
    QString head = line;
    // The suffix is measured together with the text at each step, so the whole result is what
    // fits. The loop ends at the latest with an empty head.
    while (!head.isEmpty() && metrics.horizontalAdvance(head + Suffix) > width)
        head.chop(1);
    return head + Suffix;
}

TfrmNotifications::TfrmNotifications(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmNotifications"));
    setWindowTitle(QStringLiteral("NEWS Messages"));
    // Fixed places, so the list's width is known before the window is first shown.
    setFixedSize(520, 320);
    lbNews = new QListWidget(this);
    lbNews->setObjectName(QStringLiteral("lbNews"));
    QFont listFont = lbNews->font();
    listFont.setPixelSize(13);
    lbNews->setFont(listFont);
    lbNews->setGeometry(8, 8, 504, 264);
    lbNews->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Mouse events in a list widget go to its viewport, so a filter on lbNews itself would not see
    // the double-click.
    lbNews->viewport()->installEventFilter(this);
    chShowAll = new QCheckBox(QStringLiteral("Show all messages"), this);
    chShowAll->setObjectName(QStringLiteral("chShowAll"));
    chShowAll->setGeometry(8, 284, 200, 24);
    Button1 = new QPushButton(QStringLiteral("Close"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(432, 282, 80, 28);
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);
    // Bound to clicked, not toggled, so that setting the box from code does not reload the list.
    connect(chShowAll, &QCheckBox::clicked, this, [this] { chShowAllClick(); });
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
    // Read once and kept for the window's life. LoadNews moves the registry value but not this
    // field, so clearing "Show all messages" brings back the messages that were new when the
    // window was created.
    FLastReadDate = OpenLastRead(machine);
}

TfrmNotifications::~TfrmNotifications() = default;

void TfrmNotifications::StartUp()
{
    CheckDatabaseVersion();
    LoadNews();
}

TVersionInfo TfrmNotifications::GetDatabaseVersion() const
{
    TManage* manage = TManage::Instance();
    TSettingKey* root = manage ? manage->SharedSettings() : nullptr;
    TSettingKey* key = root ? root->GetKey(QStringLiteral("Version")) : nullptr;
    // A missing manager, settings root or Version key gives a default version instead of an error.
    if (!key)
        return {};
    const auto read = [key](const char* name) { return key->GetValue(QLatin1String(name))->GetAsInteger(); };
    return {read("Major"), read("Minor"), read("Release"), read("Build")};
}

TVersionInfo TfrmNotifications::GetProgramVersion()
{
    const lw::Version version = lw::ProgramVersion();
    return {version.Major, version.Minor, version.Release, version.Build};
}

void TfrmNotifications::CheckDatabaseVersion()
{
    if (GetDatabaseVersion().IsEqual(GetProgramVersion()))
        return;
    lw::ui::MessageBox::Show(QStringLiteral("Warning"), VersionMessage, mtWarning, mbOK, std::nullopt, this);
    lw::Screen().Terminate(QString(), 1);
}

void TfrmNotifications::LoadNews()
{
    chShowAll->setText(QStringLiteral("Show all messages"));
    lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
    // The answer is not needed here; the call opens the key that the later WriteDateTime writes
    // into.
    OpenLastRead(machine);
    const lw::TDateTime since = chShowAll->isChecked() ? FirstNewsDate() : FLastReadDate;

    TWebMessage messages;
    lw::TDateTime newest = 0;
    {
        TManage* manage = TManage::Instance();
        TAEDataProvider* gateway = manage ? manage->Gateway() : nullptr;
        // Without a gateway the stored last-read date stays as it is.
        if (!gateway)
            return;
        lw::db::RecordSetPtr rows;
        Variant result;
        gateway->OpenProc(rows, QStringLiteral("upd_get_messages"), QStringLiteral("last_date"),
                          {Variant::FromDate(since)}, result);
        for (; rows && !rows->Eof(); rows->Next()) {
            const lw::TDateTime received = rows->FieldByName(QStringLiteral("received_date")).Value().ToDate();
            // Taken before the message is parsed, so a skipped row counts towards the newest date
            // as well.
            newest = std::max(newest, received);
            // One unreadable stored message must not stop every start: it is skipped.
            try {
                messages.AddDatedItem(rows->FieldByName(QStringLiteral("xml")).Value().ToString(), received);
            } catch (const lw::EAbort&) {
                throw;
            } catch (const lw::Exception& e) {
                qCWarning(lcNews).noquote() << "The news message received" << lw::FormatDateTimeText(received)
                                            << "was skipped:" << e.Message();
            }
        }
    }
    // Leaving here also protects the stored date: with no rows, newest is still 0 and would move
    // the last-read date back before the first news date.
    if (messages.GetCount() == 0)
        return;

    // Must stay parallel to lbNews, which is not cleared here: a caller that reloads has to empty
    // the list first, as chShowAllClick does.
    FDetailTexts.clear();
    // Written before the window opens, so the messages count as read once fetched, whether or not
    // the user opens them.
    machine.WriteDateTime(LastReadName, newest);
    QFont measureFont = lbNews->font();
    measureFont.setPointSize(10);
    const QFontMetrics metrics(measureFont);
    // The list is 504 pixels wide, which leaves 474 for a line.
    const int width = lbNews->width() - 30;
    for (int i = 0; i < messages.GetCount(); ++i) {
        const auto* text = dynamic_cast<const TText*>(messages.GetItem(i));
        // Messages of other kinds get no line, and no entry in FDetailTexts either, so both keep
        // the same numbering.
        if (!text)
            continue;
        // The list shows what stands before the first '[': "Update ready [see notes]" is listed as
        // "Update ready " after its date. The full text goes to FDetailTexts, and the line before
        // it is cut to width becomes the tool tip.
        const int bracket = int(text->Text().indexOf(QLatin1Char('[')));
        const QString line = lw::FormatDateTimeText(text->ReceivedDate()) + QLatin1Char(' ')
                             + (bracket >= 0 ? text->Text().left(bracket) : text->Text());
        FDetailTexts << UnescapeNewsText(text->Text());
        auto* item = new QListWidgetItem(FitNewsLine(line, metrics, width), lbNews);
        item->setToolTip(line);
    }
    // A reload from the check box finds the window visible and just refills it; running it modally
    // again would nest a second loop on the same window.
    if (lbNews->count() > 0 && !isVisible())
        lw::ui::ModalRunner::Exec(*this);
}

void TfrmNotifications::chShowAllClick()
{
    // LoadNews would open a hidden window modally, so a click that arrives before it is shown does
    // nothing.
    if (!isVisible())
        return;
    lbNews->clear();
    LoadNews();
}

void TfrmNotifications::lbNewsDblClick()
{
    QListWidgetItem* item = lbNews->currentItem();
    if (lbNews->count() == 0 || !item || !item->isSelected())
        return;
    TfrmNewsMSG detail(this);
    // An index outside the list yields an empty string here, not an error.
    QString text = FDetailTexts.value(lbNews->row(item));
    detail.memNewsMSG->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    // The title is the first 19 characters of the listed line, which begins with the date
    // received.
    detail.setWindowTitle(item->text().left(19));
    lw::ui::ModalRunner::Exec(detail);
}

bool TfrmNotifications::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lbNews->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        lbNewsDblClick();
        // The event is consumed, so the list does not handle the double-click as well.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
