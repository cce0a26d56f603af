#pragma once

#include <QString>
#include <QTextBrowser>
#include <QUrl>
#include <map>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

namespace lw::help {

class ChmFile;

// The browser of start pages, web pages and help topics (Qt's HTML subset: no scripts,
// no frames). It serves "mk:@MSITStore:<file>::/<stream>" from compiled help files,
// "file:" from disk and "http"/"https" without blocking. Relative links and images
// resolve against the current address; a page that cannot be read shows an error page.
class HelpViewer : public QTextBrowser {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);
    ~HelpViewer() override;

    // Shows the address; never fires BeforeNavigate.
    void Navigate(const QString& address);
    // The address last navigated to ("\" read as "/").
    QString Address() const { return FAddress; }
    // True while an http page is being fetched.
    bool Busy() const { return FReply != nullptr; }
    // When set, links the page starts ask it first; otherwise they are followed here.
    void SetBeforeNavigateEnabled(bool enabled) { FBeforeNavigateEnabled = enabled; }

    static constexpr int HttpTimeoutMs = 20000;

signals:
    // A link of the page was activated: url is its href as written, resolved against the
    // page's address. Setting cancel keeps the viewer where it is.
    void BeforeNavigate(const QString& url, bool& cancel);
    // A page (or its error page) is shown.
    void Loaded(const QString& address);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Follow(const QString& href);
    QString Resolve(const QString& href) const;
    void Load();
    void Fetched(QNetworkReply* reply);
    void SetPage(const QString& html);
    // The bytes of a page or picture; raises lw::Exception when unreadable.
    QByteArray Read(const QString& address);
    ChmFile& OpenChm(const QString& path);

    QString FAddress;
    QString FPendingHref;
    bool FBeforeNavigateEnabled = false;
    std::map<QString, std::unique_ptr<ChmFile>> FFiles;
    QNetworkAccessManager* FNetwork = nullptr;
    QNetworkReply* FReply = nullptr;
};

// The error page's HTML for an address.
QString ErrorPage(const QString& address, const QString& reason);

}  // namespace lw::help
