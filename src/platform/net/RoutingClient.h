#pragma once

#include "platform/net/HttpClient.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

namespace lw::net {

// A method call to the message-routing server with its named text parameters.
struct RoutingCall {
    QString Method;
    QList<QPair<QString, QString>> Params;

    void SetParam(const QString& name, const QString& value);
    QString Param(const QString& name) const;  // empty when absent
};

// One answer of the server: the response of a method (named after it, with the
// method's XML text and, when it failed, an error text), or the response named
// "error" whose Error is the server's message.
struct RoutingResponse {
    QString Name;
    QString Xml;
    QString Error;
};

// What one request carries.
struct RoutingRequest {
    QString Service;
    QString Port;
    QString Module;
    QList<QPair<QString, QString>> ClientParams;  // "login", "password", ...
    QList<RoutingCall> Calls;
};

// Client of the message-routing server, used by the error reporter and the
// update service. Set the location, service, port and module, the client
// parameters ("login", "password"), Initialize, then for each exchange clear the
// pending calls, add calls with their parameters, Send, and read the responses.
//
// Wire format (one HTTP exchange per Send):
//
//   POST <WSDLLocation>                      (http or https; https is verified)
//   Content-Type: text/xml; charset=utf-8
//   SOAPAction: "urn:ledgerwick:routing"
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <soap:Envelope xmlns:soap="http://schemas.xmlsoap.org/soap/envelope/"
//                  xmlns:r="urn:ledgerwick:routing">
//    <soap:Header>
//     <r:Route service="<Service>" port="<Port>" module="<Module>"/>
//     <r:Param name="login">...</r:Param>      one per client parameter, in order
//     <r:Param name="password">...</r:Param>
//    </soap:Header>
//    <soap:Body>
//     <r:Call method="fillDatabase">           one per pending call, in order
//      <r:Param name="params">...</r:Param>    one per call parameter, in order
//     </r:Call>
//    </soap:Body>
//   </soap:Envelope>
//
// The server answers status 200 with:
//
//   <soap:Envelope ...same namespaces...>
//    <soap:Body>
//     <r:Response name="fillDatabase" error="">...</r:Response>
//     <r:Response name="error" error="the server's message"/>
//    </soap:Body>
//   </soap:Envelope>
//
// A Response's text is the method's XML document carried as text (escaped);
// "error" is non-empty when the method failed. A response named "error" stands
// for a request the server refused as a whole. Parameter values are texts;
// binary data travels inside them as Base64. Any other status, or a body that
// is not this envelope, fails the Send. The password travels in the request:
// callers that need it protected use an https location.
class RoutingClient {
public:
    QString WSDLLocation() const { return FWSDLLocation; }
    void SetWSDLLocation(const QString& location) { FWSDLLocation = location; }
    QString Service() const { return FService; }
    void SetService(const QString& service) { FService = service; }
    QString Port() const { return FPort; }
    void SetPort(const QString& port) { FPort = port; }
    QString ModuleName() const { return FModuleName; }
    void SetModuleName(const QString& name) { FModuleName = name; }

    // A client parameter sent with every request ("login", "password").
    void SetParameter(const QString& name, const QString& value);

    // Checks that the location is an http or https address; raises ENetError.
    void Initialize();

    void ClearCalls() { FCalls.clear(); }
    RoutingCall& AddCall(const QString& method);
    const QList<RoutingCall>& Calls() const { return FCalls; }

    // Sends the pending calls and keeps the answers; raises ENetError when the
    // exchange fails or the client was not initialised.
    void Send();
    const QList<RoutingResponse>& Responses() const { return FResponses; }
    // The response of that name, or nullptr.
    const RoutingResponse* Response(const QString& name) const;

    HttpClient& Http() { return FHttp; }

    // The wire format above, in both directions (the server side is for tests).
    static QByteArray EncodeRequest(const RoutingRequest& request);
    static RoutingRequest DecodeRequest(const QByteArray& body);
    static QByteArray EncodeReply(const QList<RoutingResponse>& responses);
    static QList<RoutingResponse> DecodeReply(const QByteArray& body);

private:
    QString FWSDLLocation;
    QString FService;
    QString FPort;
    QString FModuleName;
    QList<QPair<QString, QString>> FParams;
    QList<RoutingCall> FCalls;
    QList<RoutingResponse> FResponses;
    bool FInitialized = false;
    HttpClient FHttp;
};

}  // namespace lw::net
