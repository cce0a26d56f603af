#pragma once

#include "masterdata/company/CompanyRules.h"

#include "controls/manager/IManage.h"
#include "platform/core/Variant.h"

#include <QDialog>
#include <QMap>
#include <QSet>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;
class TEZComboBoxEx;
class TEzAggregableObject;
class TEzAggregableObjectCollection;

// The options window: the working company and the level of the company tree (mode 1
// shows that page alone, at log-on), list colours, the user's window settings, the
// company's default accounts, numbering generators, smallest unit and report logos.
// The level change saves the employee at once; Cancel restores it (mode 1: the employee
// is left without a company and the program ends).
class TfrmOptions : public QDialog {
    Q_OBJECT
public:
    static std::unique_ptr<TfrmOptions> CreateWithMode(QWidget* owner, int mode);
    TfrmOptions(QWidget* owner, int mode);
    ~TfrmOptions() override;

    int Mode() const { return FMode; }
    const Variant& WorkingCompany() const { return FWorkingCompany; }
    void done(int result) override;

private:
    void BuildCompanyPage(QWidget* page);
    void BuildDesktopPage(QWidget* page);
    void BuildAccountingPage(QWidget* page);
    void BuildInventoryPage(QWidget* page);
    void BuildReportsPage(QWidget* page);

    void LevelChanged();
    void CompanyClicked(QTreeWidgetItem* item, int column);
    void PickColor(int which);
    void ShowColors();
    void ResetSettings();
    void LoadDefaultAccounts();
    void DefaultAccountRowChanged();
    void DefaultAccountChosen(int index);
    void GeneratorSelected(int index);
    void LoadLogos();

    bool CloseWithOk();
    void CloseOtherwise();
    void SaveSettings();
    TEzAggregableObject* Employee() const;
    QString CompanyName() const;
    QString CompanyKey() const;

    int FMode;
    QTabWidget* pcOptions;
    QWidget* tsCompany;
    TEZComboBoxEx* cbCoLevel;
    QTreeWidget* lvCompany;
    QCheckBox* cbxShowConsolidated;
    QFrame* shpColor1;
    QFrame* shpColor2;
    QPushButton* lColor1;
    QPushButton* lColor2;
    QPushButton* bReset;
    QPushButton* btnResetSettings;
    QTableWidget* grdDefAccounts;
    QComboBox* cbDefAccountValue;
    QCheckBox* cbxEnableSplit;
    QComboBox* cbGenerators;
    QLineEdit* edMask;
    QLineEdit* edValue;
    TEZComboBoxEx* cbSmallestUOM;
    QTreeWidget* lvLogo;
    QPushButton* btnSelectAll;
    QPushButton* btnUnselectLog;

    std::unique_ptr<TEzAggregableObjectCollection> FLevels;
    std::unique_ptr<TEzAggregableObjectCollection> FCompanies;
    IManage::TOwnedCollection FUnits;
    IManage::TOwnedCollection FLogos;
    Variant FWorkingCompany;
    Variant FStartCompany;
    Variant FStartLevel;
    bool FStartShowGroup = false;
    int FColor1 = DefaultColor1;
    int FColor2 = DefaultColor2;
    // The company's settings as edited, written by OK.
    struct TAccountRow {
        QString Label, Account, Type;
        Variant AccountID;
        bool Changed = false;
    };
    QVector<TAccountRow> FAccounts;
    QVector<TGeneratorValues> FGenerators;
    QSet<int> FChangedGenerators;
    Variant FSmallestUOM;
    bool FUnitChanged = false;
    bool FLoading = false;
    QString FCompanyName;
};
