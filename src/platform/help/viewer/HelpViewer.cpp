/*
 * Shows help topics, local files and web pages in a QTextBrowser that does its own navigation.
 * Navigate stores the address and Load fetches it: a web page arrives later through Fetched,
 * anything else is read at once by Read, and both ways end in SetPage, which emits Loaded. An
 * activated link goes through Follow, which resolves it against FAddress and may ask
 * BeforeNavigate first. Opened help files stay in FFiles, so the pages and pictures of one file
 * share a handle.
 */
#include "platform/help/viewer/HelpViewer.h"

#include "platform/core/Exception.h"
#include "platform/help/ChmFile.h"

#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTextBlock>

namespace lw::help {

namespace {

bool IsWeb(const QUrl& url)
{
    return url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https");
}

QUrl ToUrl(const QString& address)
{
    return QUrl(address, QUrl::TolerantMode);
}

// "mk:" addresses keep their file path readable; the others are ordinary URLs.
QString FromUrl(const QUrl& url)
{
    if (url.scheme() != QLatin1String("mk"))
        return url.toString();
    QString address = QStringLiteral("mk:") + url.path(QUrl::FullyDecoded);
    if (url.hasFragment())
        address += QLatin1Char('#') + url.fragment(QUrl::FullyDecoded);
    return address;
}

QString Decode(const QByteArray& bytes)
{
    // A page may declare a charset for which Qt has no decoder; the decoder is then invalid and
    // UTF-8 takes over.
    QStringDecoder decoder = QStringDecoder::decoderForHtml(bytes);
    if (!decoder.isValid())
        decoder = QStringDecoder(QStringDecoder::Utf8);
    return decoder.decode(bytes);
}

}  // namespace

QString ErrorPage(const QString& address, const QString& reason)
{
    // Both texts are escaped so that markup in them shows as text. Passing them in one arg call
    // keeps a "%2" inside the address from being taken for a placeholder.
    return QStringLiteral("<html><body><h2>This page cannot be shown</h2><p><b>%1</b></p><p>%2</p></body></html>")
        .arg(address.toHtmlEscaped(), reason.toHtmlEscaped());
}

HelpViewer::HelpViewer(QWidget* parent) : QTextBrowser(parent)
{
    // With openLinks off, QTextBrowser only reports a click through anchorClicked and does not
    // load the target itself, which would bypass Follow.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    document()->setDocumentMargin(10);
    connect(this, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        Follow(FPendingHref.isEmpty() ? url.toString() : FPendingHref);
    });
}

HelpViewer::~HelpViewer()
{
    // abort emits finished, so the disconnect has to come first, or Fetched would run on a viewer
    // that is being destroyed.
    if (FReply) {
        FReply->disconnect(this);
        FReply->abort();
        FReply->deleteLater();
    }
}

void HelpViewer::Navigate(const QString& address)
{
    FAddress = address;
    FAddress.replace(QLatin1Char('\\'), QLatin1Char('/'));
    Load();
}

// The href as written reaches Follow: the QUrl of anchorClicked has decoded it.
void HelpViewer::mouseReleaseEvent(QMouseEvent* event)
{
    // The base handler emits anchorClicked during its call, so the href must be set before it and
    // cleared after it. Left in place, it would be used for a later, unrelated activation.
    FPendingHref = anchorAt(event->position().toPoint());
    QTextBrowser::mouseReleaseEvent(event);
    FPendingHref.clear();
}

void HelpViewer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        FPendingHref = textCursor().charFormat().anchorHref();
    QTextBrowser::keyPressEvent(event);
    FPendingHref.clear();
}

QString HelpViewer::Resolve(const QString& href) const
{
    const QUrl ref = ToUrl(href);
    // An absolute href is returned as written, without a trip through QUrl that could change its
    // spelling.
    if (!ref.isRelative())
        return href;
    // From "mk:@MSITStore:C:/a.chm::/dir/x.html", the href "y.html" leads to
    // "mk:@MSITStore:C:/a.chm::/dir/y.html": the whole file part counts as leading path.
    return FromUrl(ToUrl(FAddress).resolved(ref));
}

void HelpViewer::Follow(const QString& href)
{
    // A jump within the page only scrolls: FAddress stays as it is, and neither BeforeNavigate nor
    // Loaded is emitted.
    if (href.startsWith(QLatin1Char('#'))) {
        scrollToAnchor(href.mid(1));
        return;
    }
    const QString url = Resolve(href);
    if (FBeforeNavigateEnabled) {
        bool cancel = false;
        emit BeforeNavigate(url, cancel);
        if (cancel)
            return;
    }
    Navigate(url);
}

ChmFile& HelpViewer::OpenChm(const QString& path)
{
    // The lookup inserts a null pointer for a new path. If the ChmFile constructor then throws,
    // that empty entry remains until the handler in Read erases it.
    auto& file = FFiles[path];
    if (!file)
        file = std::make_unique<ChmFile>(path);
    return *file;
}

QByteArray HelpViewer::Read(const QString& address)
{
    const QUrl url = ToUrl(address);
    if (url.scheme() == QLatin1String("mk")) {
        const ChmAddress chm = ChmAddress::Parse(address);
        if (chm.File.isEmpty())
            throw Exception(QStringLiteral("Not a compiled help address"));
        try {
            // Any failure here, even a stream that is not in the file, closes the file by dropping
            // it from FFiles. The bytes are returned by value and do not depend on the entry.
            return OpenChm(chm.File).Read(chm.Stream);
        } catch (...) {
            FFiles.erase(chm.File);  // read again next time, it may have been mended
            throw;
        }
    }
    if (url.isLocalFile()) {
        QFile file(url.toLocalFile());
        if (!file.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Cannot read the file \"%1\": %2").arg(file.fileName(), file.errorString()));
        return file.readAll();
    }
    throw Exception(QStringLiteral("No page is served at this address"));
}

void HelpViewer::Load()
{
    // A new address replaces a fetch still under way. Without the disconnect, abort would call
    // Fetched and show the old request's error under the new address.
    if (FReply) {
        FReply->disconnect(this);
        FReply->abort();
        FReply->deleteLater();
        FReply = nullptr;
    }
    const QUrl url = ToUrl(FAddress);
    if (IsWeb(url)) {
        if (!FNetwork)
            FNetwork = new QNetworkAccessManager(this);
        QNetworkRequest request(url);
        request.setTransferTimeout(HttpTimeoutMs);
        FReply = FNetwork->get(request);
        connect(FReply, &QNetworkReply::finished, this, [this, reply = FReply] { Fetched(reply); });
        return;
    }
    try {
        SetPage(Decode(Read(FAddress)));
    } catch (const std::exception& e) {
        SetPage(ErrorPage(FAddress, QString::fromUtf8(e.what())));
    }
}

void HelpViewer::Fetched(QNetworkReply* reply)
{
    // Cleared before the page is shown, so a handler of Loaded finds Busy() false and may navigate
    // again without aborting this finished reply.
    FReply = nullptr;
    // The reply is still emitting its signal and is read below, so its deletion waits for the
    // event loop.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError)
        SetPage(ErrorPage(FAddress, reply->errorString()));
    else
        SetPage(Decode(reply->readAll()));
}

void HelpViewer::SetPage(const QString& html)
{
    // The anchor can be found only once the new document is in place, so scrolling follows
    // setHtml.
    setHtml(html);
    const QUrl url = ToUrl(FAddress);
    if (url.hasFragment())
        scrollToAnchor(url.fragment(QUrl::FullyDecoded));
    emit Loaded(FAddress);
}

// Pictures and style sheets of a page, relative to its address; web pages get none
// (they would block).
QVariant HelpViewer::loadResource(int type, const QUrl& name)
{
    const QString address = name.isRelative() ? Resolve(name.toString()) : FromUrl(name);
    if (IsWeb(ToUrl(address)))
        return {};
    try {
        const QByteArray bytes = Read(address);
        // Qt expects text for style sheets and HTML; pictures go back as raw bytes. A failed read
        // gives an empty value, and the page appears without that resource.
        if (type == QTextDocument::StyleSheetResource || type == QTextDocument::HtmlResource)
            return Decode(bytes);
        return bytes;
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace lw::help
