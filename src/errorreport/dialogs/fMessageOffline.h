#pragma once

#include <QDialog>

class QPushButton;

// "Report sending unavailable while offline": Connect (accepted) or Stay offline.
class TfMessageOffline : public QDialog {
    Q_OBJECT
public:
    explicit TfMessageOffline(QWidget* parent = nullptr);

    QPushButton* btnConnect;
    QPushButton* btnStayOffline;
};
