#pragma once

#include "masterdata/lists/EditorCombos.h"
#include "masterdata/lists/EditorDialog.h"
#include "masterdata/people/PersonRules.h"

#include "controls/manager/IManage.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"

#include <functional>
#include <memory>

class QCheckBox;
class QFormLayout;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QVBoxLayout;
class TCustomFields;
class TEditHistoryButton;
class TEZComboBoxEx;
class TEzAggregableObjectCollection;
class TSettingKey;

// What the vendor, customer and payee editors share: the object's "Person" (name,
// code, contact data, address), the country's states, the terms, the numbering
// generator, the default account, the custom fields and the edit history, and the
// one-transaction save with the settings. Each editor lays the controls out, adds
// its own and decides its checks (PersonRules.h).
class TPersonEditor : public TEditorDialog {
    Q_OBJECT
public:
    struct TSpec {
        const char* ClassName;        // "CDEVendor"
        const char* DiagnosticsName;  // "LWVendorObject"
        const char* NewCaption;
        const char* EditCaption;
        const char* GeneratorKey;     // "Vendor Code"
        const char* StateFilter;      // "Status=1"
        bool Trim;                    // texts stored trimmed
    };

    ~TPersonEditor() override;

    // The kind's person record, through which every person field is read and written.
    TEzAggregableObject* Person() const;
    // The generator's number offered at opening (-1: none usable).
    int GeneratorNumber() const { return FGeneratorNumber; }
    TEzAggregableObject* Address() const;

protected:
    TPersonEditor(QWidget* owner, TEzAggregableObject* row, const TSpec& spec);

    // Fills the window (inside the error trap of "Error Fiill with Data :"). Call at the
    // end of the derived constructor.
    void LoadObject();
    virtual void LoadKind() {}
    // The settings label under "DefaultAccount" of a new person's account (empty: none).
    virtual QString DefaultAccountLabel() const { return QString(); }
    virtual TEZComboBoxEx* AccountCombo() const { return nullptr; }

    // The person's texts and address, and the kind's Status; then the kind's own.
    void WriteProperties() override;
    // The edits into the person: its texts, class, company and address.
    void WritePerson(TEzAggregableObject* person);
    // The person's name, code and contacts into the edits.
    void LoadPerson(TEzAggregableObject* person);
    // Phone, fax, web address and e-mail only.
    void LoadContacts(TEzAggregableObject* person);
    void LoadAddress(TEzAggregableObject* address);
    virtual void WriteKind() = 0;
    // The values every check table starts from.
    TPersonValues PersonValues() const;
    // Shows the refusal's page, focuses its control and raises.
    void RefuseWith(const TPersonRefusal& refusal);
    // "NumberIsUnique" of the person; 0 refuses with the text at the code edit.
    void CheckNumber(const QString& text);
    // "Value" := N + 1 under the generator key of a new person; errors ignored.
    void AdvanceGenerator();
    // Sets the generator's "Value" in the settings this editor saves with its object.
    void SetGeneratorValue(const QString& key, int value);
    void Store() override;
    void Validate() override;
    virtual void CheckFields() = 0;

    QString Stored(const QLineEdit* edit) const;
    void SetLink(TEzAggregableObject* object, const char* link, const Variant& id);
    // Selects the country and then the state of the address's location.
    void SelectCountryOf(TEzAggregableObject* address, TEZComboBoxEx* country, TEZComboBoxEx* state);
    // Reloads the state list of the pair from the country's value.
    void CountryChanged(TEZComboBoxEx* country, TEZComboBoxEx* state, std::unique_ptr<TEzAggregableObjectCollection>& states);
    void WriteAddress(TEzAggregableObject* address, QPlainTextEdit* memo, QLineEdit* city, QLineEdit* zip, QLineEdit* county,
                      TEZComboBoxEx* state, bool trimMemo);
    // The e-mail button: a bad address shows the page and the box and opens nothing.
    bool CheckEMailEdit(QLineEdit* edit, int page);
    void EMailClicked(int page);
    void NameExit();
    QString CompanyName() const;
    // A new combo of the object collection with its setup.
    TEZComboBoxEx* NewCombo(const char* name, const TComboSetup& setup);
    QLineEdit* NewEdit(const char* name, int maxLength);
    // An edit with a small button beside it; the button runs the slot.
    QWidget* WithButton(QLineEdit* edit, const char* buttonName, std::function<void()> clicked);

    // Layout pieces every editor lays out alike; the captions differ where given.
    // The name and code rows, added to layout.
    QFormLayout* AddNameRows(QVBoxLayout* layout, const QString& nameCaption, const QString& codeCaption = QStringLiteral("C&ode:"));
    // First name, last name, phone and fax rows.
    QFormLayout* NewContactForm(const QString& phoneCaption = QStringLiteral("P&hone:"),
                                const QString& faxCaption = QStringLiteral("Fa&x:"));
    // A group of an address's edits: address, city, state, zip code, county, country.
    static QGroupBox* AddressBox(QWidget* parent, const QString& title, const QString& addressCaption, QPlainTextEdit* memo,
                                 QLineEdit* city, const QString& stateCaption, TEZComboBoxEx* state, QLineEdit* zip, QLineEdit* county,
                                 TEZComboBoxEx* country);
    // The person's own address, "Address Information:".
    QGroupBox* AddressInformation(QWidget* parent, const QString& addressCaption);
    // A page of the custom fields alone.
    void AddCustomFieldsPage(const QString& caption);
    // The active box and the edit history, then OK and Cancel on the right.
    void AddBottomRow(QVBoxLayout* layout);

    const TSpec FSpec;
    QLineEdit* NameEdit;
    QLineEdit* NumberEdit;
    QLineEdit* FirstNameEdit;
    QLineEdit* LastNameEdit;
    QLineEdit* PhoneEdit;
    QLineEdit* FaxEdit;
    QLineEdit* URLEdit;
    QLineEdit* EMailEdit;
    QPlainTextEdit* AddressMemo;
    QLineEdit* CityEdit;
    QLineEdit* ZipEdit;
    QLineEdit* CountyEdit;
    TEZComboBoxEx* cbState;
    TEZComboBoxEx* cbCountry;
    TEZComboBoxEx* cbTerm;
    QCheckBox* ActiveBox = nullptr;   // each editor names its own
    QTabWidget* Pages;
    TCustomFields* CustomFields;   // nullptr where the class has no custom fields
    TEditHistoryButton* EditHistoryButton;

    std::unique_ptr<TEzAggregableObjectCollection> FCountries;
    std::unique_ptr<TEzAggregableObjectCollection> FStates;
    IManage::TOwnedCollection FTerms;

    // The generator's next code into the code edit; its number kept.
    void TakeNextCode();

private:
    void SelectDefaultAccount();

    int FGeneratorNumber = -1;
    std::unique_ptr<TSettingKey> FSettings;
};
