/*
 * Exchanges batches of named calls with a routing server as XML in a SOAP envelope. Parameters and
 * calls are gathered in the client, Initialize checks the address, and Send encodes everything,
 * posts it and stores the decoded replies for Response to look up. Send refuses to run before
 * Initialize has succeeded, and it leaves the gathered calls in place, so a second Send repeats
 * them. The encode and decode methods cover both directions of both messages and must agree on
 * element and attribute names.
 */
#include "platform/net/RoutingClient.h"

#include "platform/net/ENetError.h"

#include <QUrl>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace lw::net {

namespace {

const QString SoapNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString RoutingNs = QStringLiteral("urn:ledgerwick:routing");

// Replaces the value of an existing name in its old position, otherwise appends. Names are
// compared with case, so "Id" and "id" are two entries.
void SetPair(QList<QPair<QString, QString>>& list, const QString& name, const QString& value)
{
    for (auto& pair : list)
        if (pair.first == name) {
            pair.second = value;
            return;
        }
    list.append({name, value});
}

void StartEnvelope(QXmlStreamWriter& w)
{
    w.writeStartDocument();
    // Declared before the first element is started, so both prefixes land on the Envelope and hold
    // for everything inside it. The Envelope stays open; writeEndDocument closes it in the encode
    // methods.
    w.writeNamespace(SoapNs, "soap");
    w.writeNamespace(RoutingNs, "r");
    w.writeStartElement(SoapNs, "Envelope");
}

void WriteParams(QXmlStreamWriter& w, const QList<QPair<QString, QString>>& params)
{
    for (const auto& [name, value] : params) {
        w.writeStartElement(RoutingNs, "Param");
        w.writeAttribute("name", name);
        // The writer escapes "<" and "&", so a value may hold any markup as plain text.
        w.writeCharacters(value);
        w.writeEndElement();
    }
}

[[noreturn]] void Malformed(const QString& what)
{
    throw ENetError(QStringLiteral("Malformed routing-server message: %1").arg(what));
}

bool Is(const QXmlStreamReader& r, const QString& ns, const char* name)
{
    // Compares the namespace and the local name, so a sender may choose other prefixes than "soap"
    // and "r".
    return r.namespaceUri() == ns && r.name() == QLatin1String(name);
}

// Reads the envelope down to the start of the requested section, answering
// false when the section is absent.
bool EnterSection(QXmlStreamReader& r, const char* section)
{
    if (!r.readNextStartElement() || !Is(r, SoapNs, "Envelope"))
        Malformed("no envelope");
    while (r.readNextStartElement()) {
        if (Is(r, SoapNs, section))
            return true;
        // Moves to the end of the unwanted element; without this the next read would descend into
        // its children instead of going to its sibling. The loop also ends on a parse error, which
        // Finish reports later.
        r.skipCurrentElement();
    }
    return false;
}

QPair<QString, QString> ReadParam(QXmlStreamReader& r)
{
    // The attribute has to be copied first, because readElementText moves the reader on to the end
    // tag. A child element inside the param is an error for the reader and surfaces in Finish.
    const QString name = r.attributes().value("name").toString();
    return {name, r.readElementText()};
}

void Finish(QXmlStreamReader& r)
{
    // Reads to the end so that damage after the last element of interest is noticed as well, such
    // as a body cut off before the closing Envelope tag.
    while (!r.atEnd())
        r.readNext();
    if (r.hasError())
        Malformed(r.errorString());
}

}  // namespace

void RoutingCall::SetParam(const QString& name, const QString& value)
{
    SetPair(Params, name, value);
}

QString RoutingCall::Param(const QString& name) const
{
    for (const auto& pair : Params)
        if (pair.first == name)
            return pair.second;
    // An unknown name gives an empty string, the same text as a param set to nothing.
    return {};
}

void RoutingClient::SetParameter(const QString& name, const QString& value)
{
    SetPair(FParams, name, value);
}

void RoutingClient::Initialize()
{
    // Looks at the form of the address only and sends nothing. Spaces around it are tolerated here
    // and trimmed again in Send.
    const QUrl url(FWSDLLocation.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https"))
        throw ENetError(QStringLiteral("Invalid routing-server address: %1").arg(FWSDLLocation));
    FInitialized = true;
}

RoutingCall& RoutingClient::AddCall(const QString& method)
{
    FCalls.append(RoutingCall{method, {}});
    // The reference points into FCalls, and a later AddCall may move the list's storage, so a
    // call's params should be set before the next call is added.
    return FCalls.last();
}

void RoutingClient::Send()
{
    if (!FInitialized)
        throw ENetError(QStringLiteral("The routing-server client is not initialised"));
    // Emptied before anything can fail, so after an exception Response finds nothing left over
    // from an earlier Send.
    FResponses.clear();
    const QByteArray body =
        EncodeRequest(RoutingRequest{FService, FPort, FModuleName, FParams, FCalls});
    const HttpResponse reply =
        FHttp.Post(FWSDLLocation.trimmed(), body,
                   {"Content-Type: text/xml; charset=utf-8", "SOAPAction: \"urn:ledgerwick:routing\""});
    // Any status but 200 raises, and the body sent with it is not decoded.
    if (reply.Status != 200)
        throw ENetError(QStringLiteral("HTTP error: %1 %2").arg(reply.Status).arg(reply.StatusText));
    FResponses = DecodeReply(reply.Body);
}

// Gives the first response of that name, or null when there is none. The pointer leads into
// FResponses and is no longer valid once Send runs again.
const RoutingResponse* RoutingClient::Response(const QString& name) const
{
    for (const RoutingResponse& r : FResponses)
        if (r.Name == name)
            return &r;
    return nullptr;
}

QByteArray RoutingClient::EncodeRequest(const RoutingRequest& request)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    StartEnvelope(w);
    // The header carries one Route element followed by the client's params; the body carries one
    // Call per entry, with that call's params inside it.
    w.writeStartElement(SoapNs, "Header");
    w.writeStartElement(RoutingNs, "Route");
    w.writeAttribute("service", request.Service);
    w.writeAttribute("port", request.Port);
    w.writeAttribute("module", request.Module);
    w.writeEndElement();
    WriteParams(w, request.ClientParams);
    w.writeEndElement();
    w.writeStartElement(SoapNs, "Body");
    for (const RoutingCall& call : request.Calls) {
        w.writeStartElement(RoutingNs, "Call");
        w.writeAttribute("method", call.Method);
        WriteParams(w, call.Params);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Reverses EncodeRequest. Header and Body are accepted in either order, unknown elements are
// skipped, and a missing section leaves its fields empty. Params are appended as they come, so
// repeated names are all kept.
RoutingRequest RoutingClient::DecodeRequest(const QByteArray& body)
{
    RoutingRequest request;
    QXmlStreamReader r(body);
    if (!r.readNextStartElement() || !Is(r, SoapNs, "Envelope"))
        Malformed("no envelope");
    while (r.readNextStartElement()) {
        if (Is(r, SoapNs, "Header")) {
            while (r.readNextStartElement()) {
                if (Is(r, RoutingNs, "Route")) {
                    request.Service = r.attributes().value("service").toString();
                    request.Port = r.attributes().value("port").toString();
                    request.Module = r.attributes().value("module").toString();
                    // Everything needed from Route is in its attributes; skipping to its end lets
                    // the loop go on with the next child of Header.
                    r.skipCurrentElement();
                } else if (Is(r, RoutingNs, "Param")) {
                    request.ClientParams.append(ReadParam(r));
                } else {
                    r.skipCurrentElement();
                }
            }
        } else if (Is(r, SoapNs, "Body")) {
            while (r.readNextStartElement()) {
                if (!Is(r, RoutingNs, "Call")) {
                    r.skipCurrentElement();
                    continue;
                }
                // The method name is copied before the inner loop moves the reader away from the
                // Call start tag.
                RoutingCall call{r.attributes().value("method").toString(), {}};
                while (r.readNextStartElement()) {
                    if (Is(r, RoutingNs, "Param"))
                        call.Params.append(ReadParam(r));
                    else
                        r.skipCurrentElement();
                }
                request.Calls.append(call);
            }
        } else {
            r.skipCurrentElement();
        }
    }
    // The loops above just stop at a parse error, so this check is what keeps a half-read request
    // from being returned.
    Finish(r);
    return request;
}

QByteArray RoutingClient::EncodeReply(const QList<RoutingResponse>& responses)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    StartEnvelope(w);
    w.writeStartElement(SoapNs, "Body");
    for (const RoutingResponse& response : responses) {
        w.writeStartElement(RoutingNs, "Response");
        w.writeAttribute("name", response.Name);
        w.writeAttribute("error", response.Error);
        // The XML travels as escaped text, not as nested elements: "<a/>" is sent as "&lt;a/&gt;",
        // and readElementText in DecodeReply restores it.
        w.writeCharacters(response.Xml);
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

QList<RoutingResponse> RoutingClient::DecodeReply(const QByteArray& body)
{
    QList<RoutingResponse> responses;
    QXmlStreamReader r(body);
    // A well-formed envelope without a Body gives an empty list and no error.
    if (EnterSection(r, "Body")) {
        while (r.readNextStartElement()) {
            if (!Is(r, RoutingNs, "Response")) {
                r.skipCurrentElement();
                continue;
            }
            RoutingResponse response;
            response.Name = r.attributes().value("name").toString();
            response.Error = r.attributes().value("error").toString();
            // Comes after both attributes are copied, since it moves the reader to the end of the
            // Response.
            response.Xml = r.readElementText();
            responses.append(response);
        }
    }
    Finish(r);
    return responses;
}

}  // namespace lw::net
