#pragma once

// "Check Number Settings": before a check is printed, the number the paper in the
// printer carries.

#include "controls/manager/ManagedWindows.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class TAECheck;
namespace lw::db {
class RecordSet;
}

class TfrmCheckNumberEnter : public QDialog, public ICheckNumberEnter {
    Q_OBJECT
public:
    // Loads the check (raising what the load or the number supposition raises).
    // printedState 2: already printed. checks: the table of checks being printed, held
    // (not owned); proposedNumber may be empty; supposedNumbers: the numbers already
    // proposed in this run.
    TfrmCheckNumberEnter(QWidget* owner, const QString& checkId, int printedState, lw::db::RecordSet* checks,
                         const QString& proposedNumber, const QString& supposedNumbers);
    ~TfrmCheckNumberEnter() override;

    QString ChosenNumber() const override { return FChosenNumber; }

    QLabel* lblCheckNumberEnter = nullptr;
    QLabel* lblStatus = nullptr;
    QLabel* lblDescription = nullptr;
    QLineEdit* edtCheckNumber = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    void OKClick();

private:
    std::unique_ptr<TAECheck> FCheck;
    lw::db::RecordSet* FChecks = nullptr;
    QString FChosenNumber;
};
