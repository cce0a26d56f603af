/*
 * Runs one update check as a chain: ReadSettings loads the configuration, FetchMessages turns the
 * service's reply into one XML list in FMessages, and KeepNewestUpdate thins that list before its
 * messages go to the database. FetchUpdate and InstallUpdate follow, and SaveCheckState decides
 * whether the date for the next request moves on. The steps share state through members:
 * FAllStored and FRunFailed hold that date back, while FSavedThisRun lets the installation
 * proceed. Calling them in another order breaks this, since later steps read what earlier ones
 * left.
 */
#include "notificator/NotificatorEngine.h"

#include "news/UpdateMessage.h"
#include "news/WebMessage.h"
#include "notificator/Installer.h"
#include "notificator/ServiceLog.h"
#include "notificator/Update.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/settings/EzRegistry.h"
#include "objmodel/core/ScopedTransaction.h"
#include "platform/core/Exception.h"
#include "platform/db/StoredProc.h"
#include "platform/net/RoutingClient.h"
#include "platform/registry/Registry.h"
#include "platform/registry/SecretStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>

#include <pugixml.hpp>
#include <sstream>

using lw::notificator::Log;
using lw::notificator::LogLevel;

namespace lw::notificator {

// The secret store wins over the hive, so a clear-text value left beside a stored secret is
// ignored. ReadSettings takes nullopt as a missing password and ends the run; an empty string
// counts as present.
std::optional<QString> ReadProtected(const QString& keyPath, const QString& name)
{
    if (auto secret = registry::SecretStore().Read(registry::HKEY_LOCAL_MACHINE, keyPath, name))
        return secret;
    registry::Registry hive(registry::HKEY_LOCAL_MACHINE);
    if (!hive.OpenKey(keyPath, false))
        return std::nullopt;
    return hive.ReadString(name);
}

// The scheme decides first: https needs just a non-empty host, http needs a loopback one. A host
// name that merely begins with 127 does not pass: with three parts it fails on the count, with
// four on the part that is no number.
bool IsAllowedServiceUrl(const QString& url)
{
    const QUrl parsed(url);
    const QString scheme = parsed.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return !parsed.host().isEmpty();
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = parsed.host();
    // QUrl::host returns an IPv6 host without its brackets, hence the bare form here.
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("::1"))
        return true;
    const QStringList parts = host.split(QLatin1Char('.'));   // 127.0.0.0/8
    bool ok = parts.size() == 4;
    for (const QString& part : parts) {
        bool number = false;
        const int value = part.toInt(&number);
        ok = ok && number && value >= 0 && value <= 255;
    }
    // ok is tested first, so the first part matters only once all four have proved to be numbers
    // from 0 to 255.
    return ok && parts[0].toInt() == 127;
}

}  // namespace lw::notificator

namespace {

// ReadSettings requires all of these to exist, though an empty value passes. The password is
// checked separately, because ReadProtected may find it in the secret store instead of the hive.
const char* const WebValues[] = {"Web WSDL Location", "Web Service Name", "Web Port Name", "Web Name", "Web Login"};

// For a name that gets appended to the updates share: a separator of either style or a dot name
// could lead out of that folder. An empty name passes and stands for no package, which
// InstallUpdate tests for itself.
bool IsPlainFileName(const QString& name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && name != QLatin1String(".")
           && name != QLatin1String("..") && !name.contains(QChar(0));
}

// Serializes the node with its subtree, adding no indentation or line breaks. The stream receives
// UTF-8, which is what fromStdString expects.
QString XmlText(const pugi::xml_node& node)
{
    std::ostringstream out;
    node.print(out, "", pugi::format_raw, pugi::encoding_utf8);
    return QString::fromStdString(out.str());
}

// False also for text without a root element, so callers can use document_element() untested after
// success. load_buffer copies the bytes, so the document may outlive the local array.
bool ParseXml(pugi::xml_document& document, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return document.load_buffer(utf8.constData(), size_t(utf8.size()), pugi::parse_default, pugi::encoding_utf8)
           && document.document_element();
}

// The text a node carries: its own for text nodes, its text content for elements.
QString NodeContent(const pugi::xml_node& node)
{
    if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
        return QString::fromUtf8(node.value());
    return QString::fromUtf8(node.text().get());
}

// A message element the message list can read (an unknown kind is read as nothing).
bool IsReadableMessage(const pugi::xml_node& element)
{
    // A trial read into a throwaway list. RunCheck later passes all messages to SetXML at once and
    // outside any try block, so an element that cannot be read has to be sorted out one by one
    // beforehand.
    try {
        TWebMessage probe;
        probe.AddItem(XmlText(element));
        return true;
    } catch (const lw::Exception&) {
        return false;
    }
}

}  // namespace

TNotificatorEngine::TNotificatorEngine(lw::db::Connection& connection) : FConnection(connection) {}

// Defined here because the header only forward-declares StoredProc, and the unique_ptr holding it
// needs the complete type to delete it.
TNotificatorEngine::~TNotificatorEngine() = default;

// Leaves early on incomplete settings and on an empty FMessages, which covers a failed request as
// well as an empty answer; the saved date stays as it was in both cases. An lw::Exception from the
// download or the installation is caught, so SaveCheckState is still reached.
void TNotificatorEngine::RunCheck()
{
    const QString answer = ReadSettings();
    if (answer != QLatin1String(ERR_REG_OK)) {
        Log(LogLevel::Warning, QStringLiteral("Update check skipped: %1 (\"Updates Share\" and the web-service settings must be set)")
                                   .arg(answer));
        return;
    }
    // Reset on each run, so that an engine used repeatedly does not carry over an earlier failure
    // or an earlier saved package.
    FDownloaded = false;
    FSavedThisRun = false;
    FAllStored = true;
    FRunFailed = false;
    FetchMessages();
    if (FMessages.isEmpty())
        return;
    TWebMessage list;
    list.SetXML(FMessages);
    // Done before storing, so superseded update messages reach neither the database nor the
    // download loop.
    KeepNewestUpdate(list);
    // Messages first: a failing download or installation must not keep them from Accounting.
    // One run's rows carry one date: stored together, so a start of Accounting between two
    // of them cannot move its last-read date past the rest.
    {
        ScopedTransaction transaction(FConnection);
        for (int i = 0; i < list.GetCount(); ++i)
            if (!StoreMessage(*list.GetItem(i), list))
                FAllStored = false;
        // Commits even when a message was refused: the rows that succeeded stay, and the date held
        // back by FAllStored makes the next run ask for the whole batch again.
        transaction.Commit();
    }
    for (int i = 0; i < list.GetCount(); ++i) {
        if (list.GetItem(i)->TypeID() != 2)
            continue;
        // Set before the attempt, so InstallUpdate is also called after a failed download; it then
        // finds FSavedThisRun false, logs that and installs nothing.
        FDownloaded = true;
        try {
            FetchUpdate(list.GetItem(i)->ServID());
        } catch (const lw::Exception& e) {
            FRunFailed = true;
            Log(LogLevel::Error, QStringLiteral("Update %1 was not downloaded: %2").arg(list.GetItem(i)->ServID()).arg(e.Message()));
        }
    }
    if (FDownloaded) {
        try {
            InstallUpdate();
        } catch (const lw::Exception& e) {
            FRunFailed = true;
            Log(LogLevel::Error, QStringLiteral("Update \"%1\" was not installed: %2").arg(FUpdateFile, e.Message()));
        }
    }
    FDownloaded = false;
    if (!FAllStored)
        Log(LogLevel::Warning, QStringLiteral("Some messages were not stored; they are asked for again at the next run"));
    if (FRunFailed)
        Log(LogLevel::Warning, QStringLiteral("The update was not installed; its messages are asked for again at the next run"));
    SaveCheckState();
}

// Combines two sources: the share and last file name come from the settings reached through the
// database connection, the news date and web access data from HKEY_LOCAL_MACHINE. It returns at
// the first gap, leaving members assigned further down at their former values, so the web settings
// may be relied on only after ERR_REG_OK.
QString TNotificatorEngine::ReadSettings()
{
    TEZDataProvider provider(FConnection);
    TEzRegistry server(&provider);
    server.SetRootKey(QStringLiteral("HKEY_SERVER"));
    server.OpenKey(QString::fromLatin1(lw::notificator::UpdatesKey), true);
    Variant share = Variant::Null();
    server.ReadValue(QStringLiteral("Updates Share"), share);
    const QString shareText = share.IsEmptyOrNull() ? QString() : share.ToString();
    if (shareText.isEmpty() || !QFileInfo(shareText).isDir())
        return QString::fromLatin1(ERR_REG_SHARE_NOT_EXISTS);
    FUpdatesShare = QDir::cleanPath(shareText);
    Variant last = Variant::Null();
    server.ReadValue(QStringLiteral("Last Update File"), last);
    FUpdateFile = last.IsEmptyOrNull() ? QString() : last.ToString();
    if (!IsPlainFileName(FUpdateFile)) {
        Log(LogLevel::Warning, QStringLiteral("\"Last Update File\" is not a plain file name and is ignored"));
        FUpdateFile.clear();
    }

    lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
    const QString key = QString::fromLatin1(lw::notificator::NotificatorKey);
    machine.OpenKey(key, true);
    // Without a stored date the first request asks for news since 1 January 2000.
    FLastNews = machine.ReadDateTime(QStringLiteral("Last NEWS Message"), lw::DateToSerial(QDate(2000, 1, 1)));
    for (const char* name : WebValues)
        if (!machine.ValueExists(QLatin1String(name)))
            return QString::fromLatin1(ERR_REG_ERROR);
    const std::optional<QString> password = lw::notificator::ReadProtected(key, QStringLiteral("Web Password"));
    if (!password)
        return QString::fromLatin1(ERR_REG_ERROR);
    FWSDLLocation = machine.ReadString(QStringLiteral("Web WSDL Location"), QString());
    FServiceName = machine.ReadString(QStringLiteral("Web Service Name"), QString());
    FPortName = machine.ReadString(QStringLiteral("Web Port Name"), QString());
    FWebName = machine.ReadString(QStringLiteral("Web Name"), QString());
    FWebLogin = machine.ReadString(QStringLiteral("Web Login"), QString());
    FWebPassword = *password;
    return QString::fromLatin1(ERR_REG_OK);
}

// The address is checked before the login and password are handed to the client, so a refused one
// never receives them. FetchMessages catches and logs the exception; FetchUpdate lets it pass to
// RunCheck.
std::unique_ptr<lw::net::RoutingClient> TNotificatorEngine::ConnectService()
{
    if (!lw::notificator::IsAllowedServiceUrl(FWSDLLocation))
        throw lw::Exception(QStringLiteral("The web service must be reached over https: \"%1\" is refused").arg(FWSDLLocation));
    auto client = std::make_unique<lw::net::RoutingClient>();
    client->SetWSDLLocation(FWSDLLocation);
    client->SetService(FServiceName);
    client->SetPort(FPortName);
    client->SetModuleName(FWebName);
    client->SetParameter(QStringLiteral("login"), FWebLogin);
    client->SetParameter(QStringLiteral("password"), FWebPassword);
    client->Initialize();
    return client;
}

// FMessages is cleared first and filled last, so every early return leaves it empty. A readable
// reply gives non-empty text even when all its messages are skipped, because the root element
// still carries its date; the run then goes on and the date can advance.
void TNotificatorEngine::FetchMessages()
{
    FMessages.clear();
    const lw::net::RoutingResponse* response = nullptr;
    // Declared outside the try block because the client is asked again for the "error" answer
    // after it.
    std::unique_ptr<lw::net::RoutingClient> client;
    try {
        client = ConnectService();
        client->ClearCalls();
        client->AddCall(QStringLiteral("getMessages")).SetParam(QStringLiteral("date"), TWebMessage::FormatListDate(FLastNews));
        // The time of the request: what is published while the run goes on comes next time.
        FRequestTime = lw::Now();
        client->Send();
        response = client->Response(QStringLiteral("getMessages"));
    } catch (const lw::Exception& e) {
        Log(LogLevel::Error, QStringLiteral("getMessages failed: %1").arg(e.Message()));
        return;
    }
    if (!response || !response->Error.isEmpty()) {
        const lw::net::RoutingResponse* error = client->Response(QStringLiteral("error"));
        Log(LogLevel::Error, QStringLiteral("getMessages failed: %1")
                                 .arg(response ? response->Error : error ? error->Error : QStringLiteral("no answer")));
        return;
    }
    if (response->Xml.isEmpty())
        return;
    pugi::xml_document reply;
    if (!ParseXml(reply, response->Xml)) {
        Log(LogLevel::Error, QStringLiteral("getMessages answered no readable XML"));
        return;
    }
    pugi::xml_document messages;
    pugi::xml_node root = messages.append_child("messages");
    root.append_attribute("date").set_value(TWebMessage::FormatListDate(FRequestTime).toUtf8().constData());
    int index = 0;
    // The index advances in the loop header, so skipped children count too and the logged number
    // is the position in the reply, starting at 1.
    for (pugi::xml_node child = reply.document_element().first_child(); child; child = child.next_sibling(), ++index) {
        // Two steps from the first child reach the third, whose content is itself XML text and
        // needs a parse of its own. With fewer than three children the node ends up null and the
        // message is skipped.
        pugi::xml_node third = child.first_child();
        for (int k = 0; k < 2 && third; ++k)
            third = third.next_sibling();
        pugi::xml_document fragment;
        if (!third || !ParseXml(fragment, NodeContent(third)) || !IsReadableMessage(fragment.document_element())) {
            Log(LogLevel::Warning, QStringLiteral("Message %1 of the reply is malformed and skipped").arg(index + 1));
            continue;
        }
        root.append_copy(fragment.document_element());
    }
    FMessages = XmlText(root);
}

// Finds the update message with the highest version, then drops the other update messages;
// messages of other kinds stay. With no update message newest remains -1 and nothing is deleted.
void TNotificatorEngine::KeepNewestUpdate(TWebMessage& list)
{
    int newest = -1;
    for (int i = 0; i < list.GetCount(); ++i) {
        const auto* update = dynamic_cast<const TUpdateMessage*>(list.GetItem(i));
        if (update && (newest < 0
                       || TVersionInfo::IsLess(static_cast<const TUpdateMessage*>(list.GetItem(newest))->Version(), update->Version())))
            newest = i;
    }
    // Runs backwards because a deletion shifts the later indices. With updates at 0, 2 and 3 and
    // the newest at 2, item 3 goes first and then item 0, so newest is still valid whenever it is
    // compared.
    for (int i = list.GetCount() - 1; i >= 0; --i)
        if (i != newest && dynamic_cast<const TUpdateMessage*>(list.GetItem(i)))
            list.Delete(i);
}

void TNotificatorEngine::FetchUpdate(int id)
{
    std::unique_ptr<lw::net::RoutingClient> client = ConnectService();
    client->ClearCalls();
    client->AddCall(QStringLiteral("getUpdate")).SetParam(QStringLiteral("id"), QString::number(id));
    try {
        client->Send();
    } catch (const lw::Exception& e) {
        throw lw::Exception(QStringLiteral("Error occured during requesting SOAP-Server. Error - ") + e.Message());
    }
    const lw::net::RoutingResponse* response = client->Response(QStringLiteral("getUpdate"));
    if (!response || !response->Error.isEmpty())
        throw lw::Exception(QStringLiteral("getUpdate answered no package: %1")
                                .arg(response ? response->Error : QStringLiteral("no response")));
    // An empty answer is not treated as a failure: FSavedThisRun stays false, so nothing is
    // installed, and FRunFailed is left alone, so the date may still advance.
    if (response->Xml.isEmpty())
        return;
    pugi::xml_document reply;
    if (!ParseXml(reply, response->Xml))
        throw lw::Exception(QStringLiteral("getUpdate answered no readable XML"));
    const pugi::xml_node data = reply.select_node("/response/data").node();
    if (!data)
        throw lw::Exception(QStringLiteral("getUpdate's answer has no /response/data"));
    // Trimmed because the strict decoding below rejects whitespace around the data.
    const QByteArray text = QByteArray(data.text().get()).trimmed();
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        throw lw::Exception(QStringLiteral("getUpdate's package is not valid Base64"));
    // Id 42 gives "Update42.upd". Empty data decodes without error but is passed on as null, so no
    // file is written and FSavedThisRun stays false.
    FUpdateFile = QStringLiteral("Update%1.upd").arg(id);
    SaveUpdateFile(FUpdatesShare, FUpdateFile, decoded.decoded, text.isEmpty());
    FSavedThisRun = !text.isEmpty();
}

void TNotificatorEngine::SaveUpdateFile(const QString& directory, const QString& fileName, const QByteArray& bytes, bool isNull)
{
    if (!QFileInfo(directory).isDir() && !QDir().mkdir(directory))
        throw lw::Exception(QStringLiteral("Cannot create directory ") + directory);
    if (isNull)
        return;
    // QSaveFile writes to a temporary file and replaces the real one at commit, so a failed write
    // leaves an existing package of that name intact instead of a truncated one.
    QSaveFile file(directory + QLatin1Char('/') + fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw lw::Exception(QStringLiteral("Cannot write \"%1\": %2").arg(file.fileName(), file.errorString()));
}

bool TNotificatorEngine::StoreMessage(const TBaseNodeClass& item, const TWebMessage& list)
{
    const QString xml = item.GetXML();
    // Exactly 2048 characters are still stored, 2049 are not. Returning true keeps FAllStored set;
    // otherwise one such message would hold the date back on every run.
    if (xml.size() > MaxMessageXml) {
        Log(LogLevel::Warning, QStringLiteral("Message %1 (type %2) is longer than %3 characters and is not stored")
                                   .arg(item.ServID()).arg(item.TypeID()).arg(MaxMessageXml));
        return true;
    }
    try {
        // Made on first use and kept, so later messages just set new parameter values.
        if (!FAddMessage) {
            FAddMessage = std::make_unique<lw::db::StoredProc>(FConnection);
            FAddMessage->SetProcedureName(QStringLiteral("upd_add_msg"));
            FAddMessage->Refresh();
        }
        FAddMessage->ParamByName(QStringLiteral("@date")).Value = Variant::FromDate(list.ListDate());
        FAddMessage->ParamByName(QStringLiteral("@sXML")).Value = xml;
        FAddMessage->ParamByName(QStringLiteral("@type")).Value = item.TypeID();
        FAddMessage->ParamByName(QStringLiteral("@serv_id")).Value = item.ServID();
        // A savepoint: a refused row leaves none of its writes, the run's others still commit.
        ScopedTransaction row(FConnection);
        FAddMessage->ExecProc();
        row.Commit();
        return true;
    } catch (const lw::Exception& e) {
        Log(LogLevel::Error, QStringLiteral("Message %1 (type %2) was not stored: %3").arg(item.ServID()).arg(item.TypeID()).arg(e.Message()));
        return false;
    }
}

void TNotificatorEngine::InstallUpdate()
{
    // Only a package saved in this run: an older one was installed by its own run, and
    // loading it again would run its scripts at the recorded version a second time.
    const QString package = FUpdatesShare + QLatin1Char('/') + FUpdateFile;
    if (!FSavedThisRun || FUpdateFile.isEmpty() || !QFileInfo(package).isFile()) {
        Log(LogLevel::Warning, QStringLiteral("No update package at hand; the installation is skipped"));
        return;
    }
    TInstaller installer;
    installer.SetConnection(&FConnection);
    TUpdate update;
    update.LoadPackage(package);
    // The filter matters for entries at the installed version: with the database at 5, an SQL
    // entry of version 5 runs again, a copy entry of version 5 is skipped, and both kinds install
    // at version 6.
    installer.ApplyUpdate(update, QStringLiteral("SQL"));
}

// Two separate writes: the date depends on the run's success, the file name does not. RunCheck
// ignores the returned code.
QString TNotificatorEngine::SaveCheckState()
{
    // After a failed download or installation the same messages come again next time,
    // and with them the package.
    if (FAllStored && !FRunFailed && FRequestTime != 0) {
        lw::registry::Registry machine(lw::registry::HKEY_LOCAL_MACHINE);
        machine.OpenKey(QString::fromLatin1(lw::notificator::NotificatorKey), true);
        machine.WriteDateTime(QStringLiteral("Last NEWS Message"), FRequestTime);
    }
    TEZDataProvider provider(FConnection);
    TEzRegistry server(&provider);
    server.SetRootKey(QStringLiteral("HKEY_SERVER"));
    server.OpenKey(QString::fromLatin1(lw::notificator::UpdatesKey), true);
    // The value is updated but not created. Where it does not exist the caller gets the matching
    // code, and by then the date above may already have been written.
    if (!server.ValueExists(QStringLiteral("Last Update File")))
        return QString::fromLatin1(ERR_REG_UPDATE_NOT_EXISTS);
    server.WriteValue(QStringLiteral("Last Update File"), FUpdateFile);
    return QString::fromLatin1(ERR_REG_OK);
}
