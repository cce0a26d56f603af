/*
 * Sends report packages as a call to a routing server whose connection data is read from the
 * registry once, on construction. Send packs the text and hands it to SendStream, which wraps the
 * bytes in a small XML parameter document, makes the call and turns the server's answer into a
 * result code. Being offline, an unreadable reply and an unknown answer return Failed, while a
 * failed request, an absent response and a reported error raise, so callers must handle both.
 */
#include "errorreport/communicators/EZERDirectorCommunicator.h"

#include "platform/core/Exception.h"
#include "platform/core/ScreenServices.h"
#include "platform/registry/Registry.h"
#include "platform/registry/SecretStore.h"

#include <pugixml.hpp>

#include <sstream>

using lw::registry::HKEY_LOCAL_MACHINE;

TEZERDirectorCommunicator::TEZERDirectorCommunicator(const TEZERSettingsStorage& storage)
    : TEZERCommunicator(storage)
{
    lw::registry::Registry registry(HKEY_LOCAL_MACHINE);
    QString location, service, port, module, login, password;
    // When the key cannot be opened, all six strings stay empty and still go to the client, which
    // leaves the verdict to Initialize.
    if (registry.OpenKey(VorlanKey, false)) {
        location = registry.ReadString("WSDLLocation", QString()).trimmed();
        service = registry.ReadString("Service", QString()).trimmed();
        port = registry.ReadString("Port", QString());
        // The port may be stored as text or as a number. Text is tried first; a numeric 8080 then
        // becomes "8080", and with neither the port stays empty.
        if (port.isEmpty())
            if (const auto number = registry.ReadInteger("Port"))
                port = QString::number(*number);
        module = QStringLiteral("EzErrors");
        login = registry.ReadString("Login", QString());
        password = lw::registry::SecretStore().Read(HKEY_LOCAL_MACHINE, VorlanKey, "Password").value_or(QString());
    }
    FClient.SetWSDLLocation(location);
    FClient.SetService(service);
    FClient.SetPort(port);
    FClient.SetModuleName(module);
    FClient.SetParameter("login", login);
    FClient.SetParameter("password", password);
    // Comes after the setters, so that the client is set up with the values just read.
    FClient.Initialize();
}

int TEZERDirectorCommunicator::Send(const QString& text)
{
    return SendStream(Package(text));
}

int TEZERDirectorCommunicator::SendStream(const QByteArray& stream)
{
    if (IsOffline())
        return Failed;
    // The client lives as long as this object, so the calls of an earlier send are dropped before
    // the new one is added.
    FClient.ClearCalls();
    lw::net::RoutingCall& call = FClient.AddCall("fillDatabase");

    pugi::xml_document params;
    pugi::xml_node root = params.append_child("paramsRoot");
    pugi::xml_node buffer = root.append_child("buffer");
    // The dt attributes tell the receiver how to read a node's text: base64 here, an integer for
    // the count below.
    buffer.append_attribute("xmlns:dt") = "urn:schemas-microsoft-com:datatypes";
    buffer.append_attribute("dt:dt") = "bin.base64";
    buffer.text() = stream.toBase64().constData();
    pugi::xml_node count = root.append_child("count");
    count.append_attribute("xmlns:dt") = "urn:schemas-microsoft-com:datatypes";
    count.append_attribute("dt:dt") = "int";
    // Counts the raw bytes, not the base64 text: a package of 3000 bytes gives 4000 characters in
    // the buffer and a count of 3000.
    count.text() = qlonglong(stream.size());
    std::ostringstream text;
    params.save(text, "", pugi::format_raw | pugi::format_no_declaration);
    call.SetParam("params", QString::fromStdString(text.str()));

    try {
        FClient.Send();
    } catch (const std::exception& e) {
        throw lw::Exception("Error occured during requesting SOAP-Server. Error - " +
                            lw::ExceptionMessage(e));
    }
    const lw::net::RoutingResponse* response = FClient.Response("fillDatabase");
    // With no response to the call itself, the text of a general "error" response is preferred
    // over the fixed message.
    if (!response) {
        const lw::net::RoutingResponse* error = FClient.Response("error");
        throw lw::Exception(error ? error->Error : QStringLiteral("The routing server did not answer"));
    }
    if (!response->Error.trimmed().isEmpty())
        throw lw::Exception(response->Error.trimmed());

    pugi::xml_document reply;
    const std::string xml = response->Xml.toStdString();
    if (!reply.load_buffer(xml.data(), xml.size()))
        return Failed;
    // A reply without this node gives an empty string, which matches neither code and so ends in
    // Failed.
    const QString answer = QString::fromUtf8(reply.select_node("/response/answer").node().text().get());
    if (answer == "0")
        return Sent;
    if (answer == "1")
        return AlreadyFixed;
    return Failed;
}
