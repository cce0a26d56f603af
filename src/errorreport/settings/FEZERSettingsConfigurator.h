#pragma once

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class TLinkLabel;
struct TErrorReportSettings;

// "Error Reporter Settings": the customer's data on one page, the general
// options and the sender's parameters on the other; one page is shown.
class TFEZERSettingsConfigurator : public QDialog {
    Q_OBJECT
public:
    enum Page { GeneralPage = 0, CustomerPage = 1 };
    // The send modes in radio order with their bits and setting texts.
    static inline const char* const ModeNames[4] = {"file", "mail", "web", "director"};

    // sendModes: the bits of the offered senders (1 file, 2 mail, 4 web, 8 director).
    TFEZERSettingsConfigurator(int page, int sendModes, QWidget* parent = nullptr);

    int PageShown() const { return FPage; }
    // The setting text of the selected mode; empty when none is selected.
    QString SelectedMode() const;
    void SelectMode(const QString& mode);  // the first offered one when not offered
    // "https" or "http".
    QString Scheme() const { return FScheme; }
    void SetScheme(const QString& scheme);
    void SetMailPort(const QString& text);

    // http: every "https" becomes "http"; https: when the address holds no
    // "https", every "http" becomes "https".
    static QString ApplyScheme(const QString& address, const QString& scheme);

    QTabWidget* pcSettings;
    QWidget* tsCustomer;
    QWidget* tsAdjust;
    QLineEdit* edtCustName;
    QLineEdit* edtCustMail;
    QLineEdit* edtCustPhone;
    QLineEdit* edtCustCompany;
    QGroupBox* rgSendMode;
    QButtonGroup* FModeGroup;
    QList<QRadioButton*> FModeButtons;
    QCheckBox* cbCatch;
    QCheckBox* cbDBInfo;
    QCheckBox* cbScreenshots;
    QStackedWidget* nbSettings;
    QLineEdit* edErrDir;
    QPushButton* btnSelDir;
    QGroupBox* gbMailOptions;
    QLineEdit* edMailFrom;
    QLabel* lMailTo;
    QLineEdit* edMailTo;
    QLineEdit* edMailHost;
    QLineEdit* edMailPort;
    QSpinBox* UpDown1;
    QCheckBox* cbAuthentication;
    QLabel* lMailName;
    QLineEdit* edMailName;
    QLabel* lMailPass;
    QLineEdit* edMailPass;
    QLabel* lMailPass2;
    QLineEdit* edMailPass2;
    QGroupBox* gbWebOptions;
    QLineEdit* edWebHost;
    QGroupBox* gbInetOptions;
    QPushButton* btnInetOptions;
    QCheckBox* cbSSL;
    QLineEdit* edtServerName;
    TLinkLabel* btnDirectorUrl;
    QCheckBox* cbUseSSl;
    QPushButton* bOK;
    QPushButton* bCancel;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OkClicked();
    // The general page's values, for CheckGeneral.
    TErrorReportSettings Values() const;
    void Refuse(const QString& text, QWidget* focus);
    void EnableAuthentication();
    void ShowModePage();
    void WebSslClicked();
    void DirectorSslClicked();
    void BrowseDirectory();

    int FPage;
    QString FScheme = QStringLiteral("http");
};
