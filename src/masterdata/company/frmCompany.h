#pragma once

#include "masterdata/lists/EditorDialog.h"

#include <QImage>
#include <QStringList>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TEZComboBoxEx;
class TEditHistoryButton;
class TEzAggregableObjectCollection;

// One address group of an editor: address lines, city, state or province (from the
// chosen country's locations), zip code, county and country. The country is not stored:
// it follows from the state or province.
struct TAddressGroup {
    QGroupBox* Box = nullptr;
    QPlainTextEdit* Address = nullptr;
    QLineEdit* City = nullptr;
    TEZComboBoxEx* State = nullptr;
    QLineEdit* Zip = nullptr;
    QLineEdit* County = nullptr;
    QComboBox* Country = nullptr;
    // The country rows the names come from (not owned).
    TEzAggregableObjectCollection* Countries = nullptr;
};

// The company editor ("CDECompany"): name, contact data, both addresses, the parent
// company and the logo; a new company also gets its two root items and its settings.
class TfrmCompany : public TEditorDialog {
    Q_OBJECT
public:
    TfrmCompany(QWidget* owner, TEzAggregableObject* row);
    ~TfrmCompany() override;

    // Builds an address group (controls named <prefix>Address, <prefix>City, ...) on parent,
    // its countries listed by name with "United States" chosen.
    static TAddressGroup NewAddressGroup(QWidget* parent, const QString& title, const QString& prefix, int zipLength,
                                         TEzAggregableObjectCollection* countries);
    // Shows the address (nullptr: leaves the group as it is) and writes it back, texts trimmed.
    static void LoadAddress(TAddressGroup& group, TEzAggregableObject* address);
    static void SaveAddress(const TAddressGroup& group, TEzAggregableObject* address);

    const QImage& Logo() const { return FLogo; }
    QString GetDBInfo() override;

protected:
    void Validate() override;
    void WriteProperties() override;
    void CheckUniqueness() override;
    void Store() override;
    QWidget* FirstEdit() const override;

private:
    void Load();
    void CompleteLogos();
    void ParentChanged();
    void UrlClicked();
    void MailClicked();
    void LogoClicked();
    void ShowLogo();
    void AddBranchItems();

    QLineEdit* edtName;
    QLineEdit* edtDescription;
    QLineEdit* edtPhone;
    QLineEdit* edtFax;
    QLineEdit* edtURL;
    QLineEdit* edtEMail;
    TEZComboBoxEx* cbParent;
    QLabel* imgLogo;
    QPushButton* btnLogo;
    TEditHistoryButton* btnEditHistory;
    TAddressGroup FBill;
    TAddressGroup FShip;

    std::unique_ptr<TEzAggregableObjectCollection> FCountries;
    std::unique_ptr<TEzAggregableObjectCollection> FCompanies;
    QImage FLogo;
    Variant FPreviousParent;
    QString FStoredName;
    bool FHadObjectID = false;
};

// The logo as a bitmap file's bytes (empty picture: none) and back.
QByteArray LogoBytes(const QImage& logo);
QImage LogoFromBytes(const QByteArray& bytes);
