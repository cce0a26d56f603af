#pragma once

#include <QWidget>

class QLabel;

// The borderless start picture, centred on the screen, shown during the first log-in.
class TfrmSplash : public QWidget {
    Q_OBJECT
public:
    static inline const QString PictureResource = QStringLiteral(":/ledgerwick/Splash.png");

    explicit TfrmSplash(QWidget* parent = nullptr);
    QLabel* imgSplash;
};

// Reads the picture; false (the label left empty) when the program has none.
bool LoadSplashBitmap(const QString& resource, QLabel& picture);
