/*
 * Answers the application's help requests from one compiled help file, either with a window of
 * contents and topic or with a small pop-up text. Install stores the owner and registers Handle,
 * which sends each command to OpenHelpWindow or ShowPopup or stores a position for a later pop-up.
 * The windows, the pop-up, its position and the owner live in one shared state that holds the
 * widgets by guarded pointers. Opening a help window closes the earlier ones and the pop-up first.
 */
#include "shell/main/HelpHook.h"

#include "shell/navigator/CHMRootNode.h"

#include "controls/bars/ImageLists.h"
#include "platform/core/Exception.h"
#include "platform/core/ProgramInfo.h"
#include "platform/help/ChmFile.h"
#include "platform/help/Sitemap.h"
#include "platform/help/viewer/HelpViewer.h"
#include "platform/ui/app/HelpHook.h"
#include "platform/ui/app/MessageBox.h"

#include <QLabel>
#include <QRegularExpression>
#include <QSplitter>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int LocalRole = Qt::UserRole;

// The widgets delete themselves when closed, and the QPointers then become null on their own;
// readers must therefore expect null entries in Windows.
struct HelpState {
    std::vector<QPointer<TfrmHelp>> Windows;
    QPointer<QLabel> Popup;
    QPoint PopupPosition;
    QPointer<QWidget> Owner;
};

HelpState& State()
{
    static HelpState state;
    return state;
}

void WarnUnreadable(const QString& file, const QString& reason)
{
    lw::ui::MessageBox::Show(QStringLiteral("Help"),
                             QStringLiteral("The help file \"%1\" cannot be opened.\n%2").arg(file, reason), mtWarning);
}

}  // namespace

TfrmHelp::TfrmHelp(const QString& helpFile, QWidget* parent) : QWidget(parent, Qt::Window), FHelpFile(helpFile)
{
    setObjectName(QStringLiteral("frmHelp"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Ledgerwick Help"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* splitter = new QSplitter(this);
    layout->addWidget(splitter);
    FContents = new QTreeWidget(splitter);
    FContents->setObjectName(QStringLiteral("Contents"));
    FContents->setHeaderHidden(true);
    FTopic = new lw::help::HelpViewer(splitter);
    FTopic->setObjectName(QStringLiteral("Topic"));
    splitter->addWidget(FContents);
    splitter->addWidget(FTopic);
    splitter->setSizes({240, 560});
    resize(800, 600);

    AddEntries(nullptr, lw::help::ParseSitemap(TCHMRootNode::ReadTableOfContents(helpFile)));
    // Connected before the first item is selected, so that this selection already runs ShowItem
    // and the window opens with a topic shown.
    connect(FContents, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) { ShowItem(item); });
    if (FContents->topLevelItemCount() > 0)
        FContents->setCurrentItem(FContents->topLevelItem(0));
}

// Adds the entries below the parent, or at the top level when it is null, and calls itself for the
// children; an entry without children ends the recursion.
void TfrmHelp::AddEntries(QTreeWidgetItem* parent, const std::vector<lw::help::SitemapEntry>& entries)
{
    static const QList<QIcon> images = imNavigator();
    const QIcon book = images.value(TCHMContentNode::BookImage);
    const QIcon page = images.value(TCHMContentNode::PageImage);
    for (const lw::help::SitemapEntry& entry : entries) {
        auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(FContents);
        item->setText(0, entry.Name);
        item->setIcon(0, entry.HasList ? book : page);
        item->setData(0, LocalRole, entry.Local);
        AddEntries(item, entry.Children);
    }
}

void TfrmHelp::ShowItem(QTreeWidgetItem* item)
{
    if (!item)
        return;
    const QString local = item->data(0, LocalRole).toString();
    // For a Local of "intro.htm" the address is "mk:@MSITStore:", the help file's path, "::/" and
    // "intro.htm". An entry without a Local, such as a plain heading, leaves the topic on view
    // unchanged.
    if (!local.isEmpty())
        FTopic->Navigate(QStringLiteral("mk:@MSITStore:") + FHelpFile + QStringLiteral("::/") + local);
}

QString THelpHook::HelpFile()
{
    return lw::ProgramDir() + QStringLiteral("/Help/Accounting.chm");
}

void THelpHook::Install(QWidget* owner)
{
    State().Owner = owner;
    lw::ui::SetApplicationHelpHandler(&THelpHook::Handle);
}

bool THelpHook::Handle(int command, const QVariant& data)
{
    switch (command) {
    case lw::ui::HELP_CONTEXTPOPUP:
        ShowPopup(data.toInt());
        return true;
    case lw::ui::HELP_FORCEFILE:
        OpenHelpWindow();
        return true;
    case lw::ui::HELP_SETPOPUP_POS:
        State().PopupPosition = data.toPoint();
        return true;
    default:
        return false;
    }
}

std::vector<TfrmHelp*> THelpHook::HelpWindows()
{
    std::vector<TfrmHelp*> open;
    for (const QPointer<TfrmHelp>& window : State().Windows)
        if (window)
            open.push_back(window.data());
    return open;
}

QLabel* THelpHook::Popup()
{
    return State().Popup.data();
}

void THelpHook::CloseAll()
{
    // HelpWindows returns a separate list, so deleting a window does not disturb the loop.
    // Deleting the pop-up needs no check, as delete accepts null.
    for (TfrmHelp* window : HelpWindows())
        delete window;
    State().Windows.clear();
    delete State().Popup.data();
}

void THelpHook::OpenHelpWindow()
{
    CloseAll();
    try {
        // If the constructor throws, the half-built window is destroyed by the language and never
        // reaches the state, so only the warning is left to show.
        auto* window = new TfrmHelp(HelpFile(), State().Owner.data());
        State().Windows.emplace_back(window);
        window->show();
    } catch (const lw::Exception& e) {
        WarnUnreadable(HelpFile(), e.Message());
    }
}

// Collects the lines between the matching heading and the next one. With ".topic 5", "Hello",
// ".topic 6", "Bye", topic 5 gives "Hello". When a number occurs twice the first block wins, and
// blank lines around the text are trimmed.
QString THelpHook::PopupText(const QByteArray& popupFile, int topic)
{
    static const QRegularExpression TopicLine(QStringLiteral("^\\.topic\\s+(\\S+)"));
    QStringList lines;
    bool inTopic = false;
    for (const QString& line : QString::fromUtf8(popupFile).split(QLatin1Char('\n'))) {
        const QString text = line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line;
        const QRegularExpressionMatch match = TopicLine.match(text);
        if (match.hasMatch()) {
            if (inTopic)
                break;
            bool ok = false;
            // toInt returns 0 for a word that is no number, so without the ok test such a heading
            // would match topic 0.
            inTopic = match.captured(1).toInt(&ok) == topic && ok;
            continue;
        }
        if (inTopic)
            lines.append(text);
    }
    return lines.join(QLatin1Char('\n')).trimmed();
}

void THelpHook::ShowPopup(int topic)
{
    // The earlier pop-up goes first, so it is gone even when the file cannot be read or has no
    // text for the topic.
    delete State().Popup.data();
    QString text;
    try {
        const lw::help::ChmFile file(HelpFile());
        text = PopupText(file.Read(QStringLiteral("popup.txt")), topic);
    } catch (const lw::Exception& e) {
        WarnUnreadable(HelpFile(), e.Message());
        return;
    }
    if (text.isEmpty())
        return;
    auto* popup = new QLabel(text, State().Owner.data(), Qt::Popup | Qt::FramelessWindowHint);
    popup->setObjectName(QStringLiteral("HelpPopup"));
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setPalette(QToolTip::palette());
    popup->setFont(QToolTip::font());
    popup->setAutoFillBackground(true);
    popup->setFrameStyle(QFrame::Box | QFrame::Plain);
    popup->setMargin(6);
    popup->setWordWrap(true);
    // The width limit must be set before adjustSize, which wraps the text within it to find the
    // height.
    popup->setMaximumWidth(400);
    popup->adjustSize();
    // The position comes from an earlier HELP_SETPOPUP_POS command; until one arrives it is the
    // default point 0, 0.
    popup->move(State().PopupPosition);
    State().Popup = popup;
    popup->show();
}
