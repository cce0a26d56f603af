#pragma once

#include <QIcon>
#include <QList>
#include <QString>
#include <memory>

class QLabel;
class QWidget;
class TContentHandler;
class TContentHandlerFactory;
class TNavigator;

// A navigator header strip (22 pixels, button-shadow colour) with a white 12-point
// bold caption; the pane and the content tree each have one.
QWidget* MakeNavigatorHeader(QWidget* parent, QLabel*& label, const QString& caption);

// The right side of a navigator: a header with the page's caption and picture, and the
// client panel the current page's handler builds its view in.
class TContentPane {
public:
    // Its panel (the header over the client panel) is placed by the navigator.
    TContentPane(TNavigator* navigator, QWidget* hostPanel);
    // Closes and frees the current handler, then the factory.
    ~TContentPane();
    TContentPane(const TContentPane&) = delete;
    TContentPane& operator=(const TContentPane&) = delete;

    // Shows the URL's page: nothing when it is the current URL or no handler serves it.
    // A transient handler runs once and leaves the page as it was. Otherwise the current
    // handler is closed and freed and the new one, already current with its URL, opens.
    void Navigate(const QString& url);
    void CloseHandler();
    // The header's caption and the navigator window's.
    void SetCaption(const QString& text);
    // Draws the picture of that index, framed, into the header; remembers the index.
    void SetImageIndex(const QList<QIcon>* images, int index);

    TNavigator* Navigator() const { return FNavigator; }
    TContentHandler* CurrentHandler() const { return FCurrentHandler.get(); }
    const QString& CurrentURL() const { return FCurrentURL; }
    int ImageIndex() const { return FImageIndex; }
    QWidget* Panel() const { return FPanel; }
    QWidget* HeaderPanel() const { return FHeaderPanel; }
    QLabel* HeaderLabel() const { return FHeaderLabel; }
    QLabel* HeaderImage() const { return FHeaderImage; }
    QWidget* ClientPanel() const { return FClientPanel; }

private:
    void RepaintTreePanel();

    TNavigator* FNavigator;
    QWidget* FPanel;
    QWidget* FHeaderPanel;
    QLabel* FHeaderLabel;
    QLabel* FHeaderImage;
    QWidget* FClientPanel;
    std::unique_ptr<TContentHandlerFactory> FHandlerFactory;
    std::unique_ptr<TContentHandler> FCurrentHandler;
    int FImageIndex = 0;
    QString FCurrentURL;
};
