#include "errorreport/dialogs/fSendProgress.h"

#include <QProgressBar>
#include <QVBoxLayout>

TfSendProgress::TfSendProgress() : QWidget(nullptr, Qt::Dialog)
{
    setObjectName("fSendProgress");
    setWindowTitle("Please wait while report is sending... ");
    auto* layout = new QVBoxLayout(this);
    auto* busy = new QProgressBar(this);
    busy->setObjectName("aProgress");
    busy->setRange(0, 0);  // moves on its own: the work has no known length
    layout->addWidget(busy);
    resize(360, 60);
}
