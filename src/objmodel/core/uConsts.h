/*
 * Holds the shared vocabulary of the object model: the exact texts that name collections and
 * classes, the row types of the colour tables, and the packing of a colour into one integer. The
 * names are ready once the program's static objects are built, but the tables are only declared
 * here and start empty. The matching Init function therefore has to run before a list or legend
 * looks up a row. The vectors are global and writable, so a change to one is seen by all its
 * readers.
 */
#pragma once

#include <QChar>
#include <QString>
#include <cstdint>
#include <vector>

// Class and collection names that windows pass to the collection provider, and
// the colour tables with which lists and the colour legend mark persons,
// account types, adjustment states and statement rows.

// Colours in the platform encoding 0x00BBGGRR.
using TColor = uint32_t;
// Red goes into the lowest byte, the reverse of the usual web order. For example RGBColor(0x12,
// 0x34, 0x56) gives 0x12 | 0x3400 | 0x560000 = 0x00563412, and pure red is 0x000000FF.
constexpr TColor RGBColor(uint8_t r, uint8_t g, uint8_t b)
{
    // Each part is widened to 32 bits before its shift and lands in a byte of its own, so the
    // parts cannot overlap and the top byte stays 0.
    return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16);
}

// A row identified by a one-character code, or by its place in the vector where the table is
// addressed by position.
struct TAccColor {
    QChar Code;
    // A row that sets no colour holds 0, which is black in this encoding and not a mark for "no
    // colour".
    TColor Color = 0;
    QString Caption;
};

// A row identified by the text of a class name instead of a code. It carries no caption, so a text
// shown beside the colour has to come from elsewhere.
struct TObjectColor {
    QString ClassName;
    TColor Color = 0;
};

namespace uConsts {

// Collection names.
inline const QString CollApprovedInventory = QStringLiteral("ApprovedInventory");
// These names are bare. The document evaluator puts its namespace in front when it asks the
// provider, as in "Collections.Customers", so the two forms do not compare equal.
inline const QString CollBranchInventory = QStringLiteral("BranchInventory");
inline const QString CollBranchInventoryDocuments = QStringLiteral("BranchInventoryDocuments");
inline const QString CollCustomers = QStringLiteral("Customers");
inline const QString CollVendors = QStringLiteral("Vendors");
inline const QString CollChartOfAccounts = QStringLiteral("ChartOfAccounts");
inline const QString CollActiveChartOfAccounts = QStringLiteral("ActiveChartOfAccounts");
inline const QString CollBillAccounts = QStringLiteral("BillAccounts");
// The text equals ClsCDEDocument below; here it names a collection, there a class.
inline const QString CollCDEDocument = QStringLiteral("CDEDocument");
inline const QString CollContacts = QStringLiteral("Contacts");
// This name and the next three are spelled "Activ", while ActiveChartOfAccounts and
// ActiveTaxJurisdictions have the "e". The texts serve as look-up keys, so a spelling changed only
// here would no longer match the other side.
inline const QString CollActivCustomers = QStringLiteral("ActivCustomers");
inline const QString CollActivVendors = QStringLiteral("ActivVendors");
inline const QString CollActivPersons = QStringLiteral("ActivPersons");
inline const QString CollActivPersonsWithDocuments = QStringLiteral("ActivPersonsWithDocuments");
inline const QString CollActiveTaxJurisdictions = QStringLiteral("ActiveTaxJurisdictions");

// Class names.
inline const QString ClsCDEBill = QStringLiteral("CDEBill");
inline const QString ClsCDEVendor = QStringLiteral("CDEVendor");
inline const QString ClsCDECustomer = QStringLiteral("CDECustomer");
inline const QString ClsCDELocation = QStringLiteral("CDELocation");
inline const QString ClsCDETerms = QStringLiteral("CDETerms");
inline const QString ClsCDETaxJurisdiction = QStringLiteral("CDETaxJurisdiction");
inline const QString ClsCDETaxAppliedGrid = QStringLiteral("CDETaxAppliedGrid");
inline const QString ClsCAEAccount = QStringLiteral("CAEAccount");
inline const QString ClsCAEAccountInfo = QStringLiteral("CAEAccountInfo");
inline const QString ClsCAEAccountType = QStringLiteral("CAEAccountType");
inline const QString ClsCDECountry = QStringLiteral("CDECountry");
inline const QString ClsCDEAddress = QStringLiteral("CDEAddress");
inline const QString ClsCDEShipVia = QStringLiteral("CDEShipVia");
inline const QString ClsCDEPerson = QStringLiteral("CDEPerson");
inline const QString ClsCDEShipTo = QStringLiteral("CDEShipTo");
inline const QString ClsCDEPayee = QStringLiteral("CDEPayee");
inline const QString ClsCDECustomerClass = QStringLiteral("CDECustomerClass");
inline const QString ClsCDEUom = QStringLiteral("CDEUom");
inline const QString ClsCDEUomType = QStringLiteral("CDEUomType");
inline const QString ClsCDEItem = QStringLiteral("CDEItem");
inline const QString ClsCDEItemInfo = QStringLiteral("CDEItemInfo");
inline const QString ClsCDECompany = QStringLiteral("CDECompany");
inline const QString ClsCDEEmployee = QStringLiteral("CDEEmployee");
inline const QString ClsCDEUser = QStringLiteral("CDEUser");
inline const QString ClsCDEBranchItem = QStringLiteral("CDEBranchItem");
inline const QString ClsCDEInventoryControlJournal = QStringLiteral("CDEInventoryControlJournal");
inline const QString ClsCAEOperationType = QStringLiteral("CAEOperationType");
inline const QString ClsCDETaxCode = QStringLiteral("CDETaxCode");
inline const QString ClsCAEFiscalYear = QStringLiteral("CAEFiscalYear");
inline const QString ClsCAEFiscalPeriod = QStringLiteral("CAEFiscalPeriod");
inline const QString ClsCDEDocument = QStringLiteral("CDEDocument");
inline const QString ClsCDEPO = QStringLiteral("CDEPO");
inline const QString ClsCDESO = QStringLiteral("CDESO");
inline const QString ClsCDEJournalEntry = QStringLiteral("CDEJournalEntry");
inline const QString ClsCDEInvoice = QStringLiteral("CDEInvoice");
inline const QString ClsCDEPOReceipt = QStringLiteral("CDEPOReceipt");
inline const QString ClsCDEReturnPO = QStringLiteral("CDEReturnPO");
inline const QString ClsCDEReturnPOReceipt = QStringLiteral("CDEReturnPOReceipt");
inline const QString ClsCDEReturnSO = QStringLiteral("CDEReturnSO");
inline const QString ClsCDECreditMemo = QStringLiteral("CDECreditMemo");
inline const QString ClsCDEDocRelationType = QStringLiteral("CDEDocRelationType");
inline const QString ClsCDEDocType = QStringLiteral("CDEDocType");
inline const QString ClsCDEReceiptPayment = QStringLiteral("CDEReceiptPayment");
inline const QString ClsCDECompanyLogo = QStringLiteral("CDECompanyLogo");

// The colour tables: empty until filled; a fill sets a table to its rows.
extern std::vector<TAccColor> PersonKindColors;           // 4 rows by code
extern std::vector<TObjectColor> PersonKindClassColors;   // 4 rows by class name
extern std::vector<TAccColor> AccountTypeColors;          // 23 rows
// The order of the rows is part of their meaning: inserting or moving a row changes the caption
// that a position yields.
extern std::vector<TAccColor> AdjustmentCaptions;         // 13 rows, addressed by position
extern std::vector<TAccColor> AdjustmentStateColors;      // 4 rows
extern std::vector<TAccColor> StatementTypeColors;        // 3 rows

}  // namespace uConsts

void InitPersonKindColors();
// Has to run before AdjustmentCaptions is read by position, since index 0 of the still empty
// vector is already out of range.
void InitAccountTypeColors();     // also the caption table
void InitAdjustmentStateColors();
void InitStatementTypeColors();
