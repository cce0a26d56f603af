#pragma once

// "Print Settings": prints a list of checks in one of four styles through the report
// manager; the simple style prints one check at a time, asks for each form's number,
// records the printed checks and, once the user confirms, marks them printed.

#include "platform/core/Currency.h"
#include "platform/core/Variant.h"

#include <QDialog>
#include <QStringList>
#include <memory>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
namespace lw::db {
class MemTable;
}
namespace lw::ui {
class DataGrid;
class DateEdit;
}

// The check styles, by their code.
enum TCheckStyle { csSimple = 0, csStandard = 1, csVoucher = 2, csWallet = 3 };

// The report of a style ("de_simple_check", "de_check", "de_voucher", "de_wallet").
QString CheckStyleReport(int style);
// The id list with every id repeated copies times in place ("7;9;", 2: "7;7;9;9;");
// nullopt when copies is no integer.
std::optional<QString> RepeatCheckIds(const QString& ids, const QString& copies);
// The first-page refusal ("...should always be 1,2 or 3" / "...sholud always..."), none for 1 to 3.
std::optional<QString> CheckFirstPage(const QString& text);

class TfrmPrintSettings : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPrintSettings(QWidget* owner);
    ~TfrmPrintSettings() override;

    // The table of checks to print ("mdPrintChecks"), filled by the caller.
    lw::db::MemTable* Checks() const { return mdPrintChecks.get(); }
    // Keeps the ids ("5;6;") and their count; the label tells them and their total.
    void SetChecks(const QString& ids, int count, Currency total);
    // Makes the stored check the table's only row; answers its amount, -1.00 after a
    // failure (shown).
    Currency LoadCheck(const Variant& checkId);
    int Style() const { return FStyle; }
    void SetStyle(int style);
    // "&Print": checks the settings and prints; closes with OK when done.
    void Print();
    // The simple run: true when the dialog may close.
    bool PrintSimple();
    // The parameter values the style's filler sets, by name.
    QList<std::pair<QString, Variant>> FillerValues() const;

    QRadioButton* btnSimple = nullptr;
    QRadioButton* btnStandard = nullptr;
    QRadioButton* btnVoucher = nullptr;
    QRadioButton* btnWallet = nullptr;
    QRadioButton* btnPortrait = nullptr;
    QRadioButton* btnCenter = nullptr;
    lw::ui::DateEdit* edtDate = nullptr;
    QLineEdit* edtNumberOfCopies = nullptr;
    QCheckBox* cbxPrintCompany = nullptr;
    QWidget* gbFirstPage = nullptr;
    QLineEdit* edtNumberOfChecksOnFirstPage = nullptr;
    QLabel* lblPrintChecks = nullptr;
    lw::ui::DataGrid* grdChecks = nullptr;
    QTabWidget* pcSettings = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnCancel = nullptr;
    QPushButton* btnCheckItems = nullptr;

protected:
    void done(int result) override;

private:
    void CountChecks();
    void SortBy(const QString& field);
    // Records the row's printed check under the chosen number (one transaction); its id.
    int RecordPrintedCheck(const QString& number);
    // Marks every printed row (one transaction); false after a failure (shown).
    bool MarkPrinted();
    // Removes the recorded printed checks whose items were not saved (one transaction).
    void RemoveUnsaved();
    void ShowCheckItems();

    std::unique_ptr<lw::db::MemTable> mdPrintChecks;
    QString FIds;
    int FCount = 0;
    int FStyle = csSimple;
    QString FSortField = QStringLiteral("Check_number");
    bool FSortDescending = true;
    QString FUsedNumbers = QStringLiteral("0;");
    QString FPrintedIds;
    int FPrintedCheckID = 0;
    QString FPrintNumber;
    QString FCopies = QStringLiteral("1");
    int FFirstCount = 3;
    bool FPrinted = false;
    bool FClosing = false;
};
