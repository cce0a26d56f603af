#pragma once

#include <QWidget>

// The window shown (not modal) while a report is built and sent.
class TfSendProgress : public QWidget {
    Q_OBJECT
public:
    TfSendProgress();
};
