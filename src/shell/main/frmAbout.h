#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The about box: the program's version and the server, database and user of the log-in.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    static inline const QString PictureResource = QStringLiteral(":/ledgerwick/About.png");

    // Fills the values from the application manager (empty without one).
    explicit TfrmAbout(QWidget* parent = nullptr);

    QLabel* imgPicture;
    QLabel* lProductName;
    QLabel* Label3;   // the maker's name, a link to its web site
    QLabel* lLegal;
    QLabel* lVersion;
    QLabel* lServerName;
    QLabel* lDBName;
    QLabel* lUserName;
    QPushButton* btnOk;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Opens the configured web site; nothing when none is set.
    void Label3Click();
};
