#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class TLinkLabel;

// "Message about the error": what happened, the user's comments, and the way
// to the settings; the reporter wires its actions.
class TFEZERReportUserView : public QDialog {
    Q_OBJECT
public:
    explicit TFEZERReportUserView(QWidget* parent = nullptr);

    // Shows or hides the details panel (height 600 / 420).
    void ToggleDetails();
    bool DetailsShown() const;

    QLabel* lWarning;
    QLabel* lText1;
    QLabel* lText2;
    QLabel* lRepSettings;
    TLinkLabel* lSettings;
    QLabel* lPrivPolicy;
    TLinkLabel* lPrivacyPolicy;
    QLabel* lFillCustData;
    TLinkLabel* lFillCustomer;
    QCheckBox* cbErrorCatch;
    QPlainTextEdit* edtNotes;
    QWidget* pAdditional;
    QLineEdit* edtSource;
    QLineEdit* edtCategory;
    QLineEdit* edtSevLevel;
    QLineEdit* edtTime;
    QLineEdit* edtMessage;
    QPushButton* btnOk;
    QPushButton* btnCancel;
    QPushButton* btnDetails;
    QPushButton* btnShowStackInfo;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FShownOnce = false;
};
