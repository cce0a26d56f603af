/*
 * Writes and reads the XML of instance messages and carries out the commands in them.
 * ProcessIPCMessage parses a text and chooses by command name: end the event loop, bring the main
 * window forward, or show something. Showing activates the main window first, then opens a page or
 * looks up a register window by the instance name. The register commands get their window from
 * TManage, hand it the message's parameters and load it last, so the data is read with the
 * complete filter. Exceptions from the windows pass through to the caller.
 */
#include "shell/start/IPCMessage.h"

#include "shell/manage/Manage.h"
#include "shell/manage/ManageWindows.h"

#include "controls/manager/ManagedWindows.h"
#include "platform/core/DateTime.h"
#include "platform/core/Url.h"
#include "platform/core/Variant.h"
#include "platform/ui/app/MainWindowRegistry.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QWidget>
#include <pugixml.hpp>

QString TIPCMessage::ToXml() const
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("OstrelMessage");
    // The temporary byte array lives to the end of the statement, which is enough because pugixml
    // copies the value. On saving it also escapes quotes and ampersands, so such texts survive the
    // round trip.
    root.append_attribute("sender").set_value(Sender.toUtf8().constData());
    pugi::xml_node command = root.append_child("command");
    command.append_attribute("name").set_value(Name.toUtf8().constData());
    command.append_attribute("instance").set_value(Instance.toUtf8().constData());
    for (const auto& [name, value] : Params) {
        pugi::xml_node param = command.append_child("param");
        param.append_attribute("name").set_value(name.toUtf8().constData());
        param.append_attribute("value").set_value(value.toUtf8().constData());
    }
    struct Writer : pugi::xml_writer {
        std::string Text;
        // pugixml may deliver the output in several chunks, so each one is appended.
        void write(const void* data, size_t size) override { Text.append(static_cast<const char*>(data), size); }
    } writer;
    // Raw format adds no indentation or line breaks, and the XML declaration is left out.
    doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration);
    return QString::fromStdString(writer.Text);
}

bool TIPCMessage::Parse(const QString& text, TIPCMessage& message)
{
    pugi::xml_document doc;
    const QByteArray bytes = text.toUtf8();
    if (!doc.load_buffer(bytes.constData(), size_t(bytes.size())))
        return false;
    pugi::xml_node root = doc.child("OstrelMessage");
    if (!root)
        return false;
    // A failure above leaves the caller's message untouched. From here it is replaced, so a root
    // without a command returns false with just Sender filled.
    message = TIPCMessage();
    // A missing attribute reads as an empty text in pugixml, so absent and empty cannot be told
    // apart, here and below.
    message.Sender = QString::fromUtf8(root.attribute("sender").value());
    // Takes the first command element; further ones are not read.
    pugi::xml_node command = root.child("command");
    if (!command)
        return false;
    message.Name = QString::fromUtf8(command.attribute("name").value());
    message.Instance = QString::fromUtf8(command.attribute("instance").value());
    for (pugi::xml_node param : command.children("param"))
        message.Params.append({QString::fromUtf8(param.attribute("name").value()),
                               QString::fromUtf8(param.attribute("value").value())});
    return true;
}

QString TIPCMessage::Param(const QString& name) const
{
    QString value;
    if (name.isEmpty())
        return value;  // a param without a name matches none
    // Runs through the whole list so that the last match wins: "ID" given as 5 and then as 7
    // yields 7, and a later empty value hides an earlier one.
    for (const auto& [n, v] : Params)
        if (n == name)
            value = v;
    return value;
}

namespace {

Q_LOGGING_CATEGORY(lcMessages, "lw.ipc")

// Ends the main loop, or the modal loop the start runs, without the main window's close
// handling; the answer still goes out once the handler returns.
void IPCCloseApplication(TManage* manage)
{
    // Set before the loop ends, because the code that runs after it reads the flag: RunAccounting
    // does not show the main window once a close was requested during the start.
    if (manage)
        manage->SetCloseRequested(true);
    QCoreApplication::exit(0);
}

void IPCActivateApplication()
{
    // Before the main window is registered there is nothing to bring forward, and the call does
    // nothing.
    if (QWidget* main = lw::ui::MainWindowRegistry::MainWindow()) {
        // Clears just the minimized bit, so a window that was maximized before comes back
        // maximized.
        main->setWindowState((main->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        main->show();
        main->raise();
        main->activateWindow();
    }
}

// The non-empty parameters, in the table's order, handed over as texts.
template <class Window>
void ApplyParams(const TIPCMessage& message, Window& window,
                 std::initializer_list<std::pair<const char*, void (Window::*)(const Variant&)>> table)
{
    // The table sets the order of the setter calls, whatever order the message has. Parameters
    // that are not in the table are ignored.
    for (const auto& [name, setter] : table) {
        const QString value = message.Param(QString::fromLatin1(name));
        if (!value.isEmpty())
            (window.*setter)(Variant(value));
    }
}

void IPCShowCheckRegister(const TIPCMessage& message, TManage& manage)
{
    QWidget* window = manage.ShowCheckRegister();
    auto& reg = Implementation<ICheckRegisterWindow>(window, QStringLiteral("TfrmCheckRegister"));
    // Must precede the parameters: a value the message leaves out is not set below, so an older
    // one would otherwise stay in the filter.
    reg.ResetFilter();
    using W = ICheckRegisterWindow;
    ApplyParams<W>(message, reg,
                   {{"DateForm", &W::SetDateFrom},
                    {"DateTo", &W::SetDateTo},
                    {"EffectiveAccountID", &W::SetEffectiveAccountID},
                    {"CheckNumber", &W::SetCheckNumber},
                    {"PersonType", &W::SetPersonType},
                    {"PersonID", &W::SetPersonID},
                    {"Deposit", &W::SetDeposit},
                    {"Payment", &W::SetPayment},
                    {"SourceType", &W::SetSourceType}});
    // Loaded once, after all setters, so the register is not read with half a filter.
    reg.LoadRegister();
}

// The general view's values; the entry filter switch is the ledger's own.
void IPCShowMasterTransactionLedger(const TIPCMessage& message, TManage& manage)
{
    QWidget* window = manage.ShowMasterTransactionLedger();
    auto& ledger = Implementation<ILedgerWindow>(window, QStringLiteral("TfrmMTLedger"));
    // The same order as for the check register: reset, then the given values, then one load.
    ledger.ResetFilter();
    using W = ILedgerWindow;
    ApplyParams<W>(message, ledger,
                   {{"DateForm", &W::SetDateFrom},
                    {"DateTo", &W::SetDateTo},
                    {"AccountID", &W::SetAccountID},
                    {"CheckNumber", &W::SetCheckNumber},
                    {"ReferenceNumber", &W::SetReferenceNumber},
                    {"PersonType", &W::SetPersonType},
                    {"PersonID", &W::SetPersonID},
                    {"EntryNo", &W::SetEntryNo},
                    {"Debit", &W::SetDebit},
                    {"Credit", &W::SetCredit},
                    {"Source", &W::SetSource}});
    ledger.LoadLedger();
}

void IPCShowARAgingSummary(const TIPCMessage& message, TManage& manage)
{
    QWidget* window = manage.ShowARAgingSummary();
    auto& aging = Implementation<IAgingSummaryWindow>(window, QStringLiteral("TfrmARAgingSummary"));
    const QString id = message.Param(QStringLiteral("ID"));
    // The person is set in every case, an empty Variant standing for no ID, so a person from an
    // earlier call does not remain. The date below is touched only when the message gives one.
    aging.SetPerson(id.isEmpty() ? Variant() : Variant(id));
    const QString date = message.Param(QStringLiteral("CurrentDate"));
    if (!date.isEmpty())
        aging.SetDate(lw::ParseDateTimeText(date));
    // Comes after both values, so one refresh covers them.
    aging.Refresh();
}

void IPCShow(const TIPCMessage& message, TManage* manage)
{
    // Runs before the instance is looked at, so even an unknown one brings the main window
    // forward.
    IPCActivateApplication();
    if (!manage)
        return;
    if (message.Instance == QLatin1String("Page")) {
        const QString url = message.Param(QStringLiteral("URL"));
        // The parameter holds the address in encoded form and is decoded once here. Without a URL
        // the command has merely activated the window.
        if (!url.isEmpty())
            manage->OpenPage(UrlDecode(url), true);
        return;
    }
    using Action = void (*)(const TIPCMessage&, TManage&);
    // A new register window needs one row here. The loop then applies the log-on test to it before
    // its action runs.
    static const std::pair<const char*, Action> registers[] = {
        {"CheckRegister", IPCShowCheckRegister},
        {"MasterTransactionLedger", IPCShowMasterTransactionLedger},
        {"ARAgingSummary", IPCShowARAgingSummary},
    };
    for (const auto& [instance, action] : registers) {
        if (message.Instance != QLatin1String(instance))
            continue;
        // Company data only for a logged-on user.
        if (manage->LoggedOff()) {
            qCInfo(lcMessages).noquote() << "Logged off: not showing" << message.Instance;
            return;
        }
        action(message, *manage);
        return;
    }
}

}  // namespace

void ProcessIPCMessage(TIPCConnector* /*connector*/, const QString& text, TManage* manage)
{
    TIPCMessage message;
    // Returns normally, so a connector whose handler calls this answers "1" even for an ignored
    // text: that answer means the handler did not raise, not that a command was carried out.
    if (!TIPCMessage::Parse(text, message))
        return;
    if (message.Name == QLatin1String("close"))
        IPCCloseApplication(manage);
    else if (message.Name == QLatin1String("activate"))
        IPCActivateApplication();
    else if (message.Name.compare(QLatin1String("show"), Qt::CaseInsensitive) == 0)
        IPCShow(message, manage);
}
