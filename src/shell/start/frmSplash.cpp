/*
 * Loads the splash picture into a label, shrinks the borderless window to it and centres it on the
 * primary screen.
 */
#include "shell/start/frmSplash.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QScreen>

bool LoadSplashBitmap(const QString& resource, QLabel& picture)
{
    QPixmap pixmap(resource);
    if (pixmap.isNull())
        return false;
    picture.setPixmap(pixmap);
    picture.resize(pixmap.size());
    return true;
}

TfrmSplash::TfrmSplash(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    imgSplash = new QLabel(this);
    imgSplash->setObjectName(QStringLiteral("imgSplash"));
    // Without a picture the label gets a fixed size, so the window still has one.
    if (!LoadSplashBitmap(PictureResource, *imgSplash))
        imgSplash->resize(265, 129);
    // Must precede the move, which centres by the window's own size.
    resize(imgSplash->size());
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}
