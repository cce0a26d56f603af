/*
 * Builds the payee editor's window and supplies the steps that differ from the shared person
 * editor: the field check, the writing of the terms and the check of the code. The constructor
 * first creates and lays out the controls, many of them inherited, and only then loads the edited
 * object into them. On a save, the overrides read the controls again.
 */
#include "masterdata/people/frmPayee.h"

#include "masterdata/company/CustFields.h"

#include "controls/combos/EZComboBoxEx.h"
#include "controls/combos/EditHistoryButton.h"
#include "objmodel/collections/EzAggregableObject.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const TPersonEditor::TSpec PayeeSpec{"CDEPayee", "LWPayeeObject", "New Payee", "Edit Payee", "Payee Code", "Status>=1", false};

}  // namespace

TfrmPayee::TfrmPayee(QWidget* owner, TEzAggregableObject* row) : TPersonEditor(owner, row, PayeeSpec)
{
    setObjectName(QStringLiteral("frmPayee"));
    ActiveBox = new QCheckBox(QStringLiteral("Acti&ve"), this);
    ActiveBox->setObjectName(QStringLiteral("cbActive"));
    // The payee's terms have no blank entry: once chosen they can be changed, not removed.
    SetupCombo(cbTerm, {{QStringLiteral("Name")}, QStringLiteral("Name"), QStringLiteral("Status=1"), {}, {}, false});
    // The collection is detached and attached again after SetupCombo, so that the list follows the
    // setup just given.
    cbTerm->SetCollection(nullptr);
    cbTerm->SetCollection(FTerms.get());

    auto* layout = new QVBoxLayout(this);
    AddNameRows(layout, QStringLiteral("&Payee:"));

    auto* info = new QWidget(Pages);
    auto* infoLayout = new QHBoxLayout(info);
    auto* names = NewContactForm();
    names->addRow(QStringLiteral("T&erms:"), cbTerm);
    names->addRow(QStringLiteral("&Web address:"), WithButton(URLEdit, "URLButton", [this] { Manage()->OpenURL(URLEdit->text()); }));
    names->addRow(QStringLiteral("E-&mail:"), WithButton(EMailEdit, "EMailButton", [this] { EMailClicked(-1); }));
    infoLayout->addLayout(names, 1);
    infoLayout->addWidget(AddressInformation(info, QStringLiteral("Addre&ss:")), 1);
    Pages->addTab(info, QStringLiteral("&Address Info"));
    AddCustomFieldsPage(QStringLiteral("Optio&ns"));
    layout->addWidget(Pages, 1);

    AddBottomRow(layout);
    Pages->setCurrentIndex(0);
    // Loading fills the controls, so it has to follow their creation and layout.
    LoadObject();
    setFixedSize(640, 400);
    CenterOnMainWindow();
}

void TfrmPayee::CheckFields()
{
    if (const auto refusal = CheckPayee(PersonValues()))
        RefuseWith(*refusal);
}

void TfrmPayee::WriteKind()
{
    // An empty selection writes nothing, so terms already linked stay as they are.
    const Variant terms = GetComboValue(cbTerm);
    if (!terms.IsEmptyOrNull())
        SetLink(Person(), "Terms", terms);
}

void TfrmPayee::CheckUniqueness()
{
    // The code is checked before the generator moves on, so an exception from the check leaves the
    // generator where it was.
    CheckNumber(QStringLiteral("Cannot Save. The \"Code\" is already exists.\r\nPlease specify a new \"Code\""));
    AdvanceGenerator();
}
