/*
 * Translates picture names, either document class names or IMG_ID_ names, into positions in a
 * shared icon list. FillImageList takes the list and loads the name table into the single factory,
 * and GetImageIndex then searches those names. The numbers are fixed in the table, so the icons
 * have to be in the order it expects; reordering them would change pictures without any error.
 */
#include "controls/bars/ImageFactory.h"

namespace {

// The name table in its order; several names share a picture.
const std::pair<const char*, int> ImageNames[] = {
    {"CDEPO", 60}, {"CDEPOReceipt", 58}, {"CDEReturnPO", 84}, {"CDEReturnPOReceipt", 85}, {"CDESO", 57},
    {"CDEInvoice", 59}, {"CDEReturnSO", 86}, {"CDECreditMemo", 87}, {"CDEJournalEntry", 82}, {"CDEBill", 94},
    {"CDECustomer", 33}, {"CDEVendor", 32}, {"CDEEmployee", 54}, {"CDEPayee", 53},
    {"IMG_ID_BACKUP", 1}, {"IMG_ID_CLEAR_SEARCH", 2}, {"IMG_ID_CLEAR_DOCUMENT", 3}, {"IMG_ID_ADVANCED_FILTER", 4},
    {"IMG_ID_APPROVE", 5}, {"IMG_ID_APPROVE_AND_CLOSE", 6}, {"IMG_ID_SEARCH", 7}, {"IMG_ID_FILTER", 8},
    {"IMG_ID_ITEM", 9}, {"IMG_ID_SHOW_HIDE_TREE", 10}, {"IMG_ID_NEW_WINDOW", 11}, {"IMG_ID_HOME", 12},
    {"IMG_ID_LEVEL_UP", 13}, {"IMG_ID_REFRESH", 14}, {"IMG_ID_STOP", 15}, {"IMG_ID_FORWARD", 16},
    {"IMG_ID_BACK", 17}, {"IMG_ID_PREV", 18}, {"IMG_ID_NEXT", 19}, {"IMG_ID_PRINT_DOC", 20},
    {"IMG_ID_REOPEN", 21}, {"IMG_ID_SAVE_AND_CLOSE", 22}, {"IMG_ID_ADDRESS", 23}, {"IMG_ID_SORT_AZ", 24},
    {"IMG_ID_SORT_ZA", 25}, {"IMG_ID_BANKING", 26}, {"IMG_ID_COMPANY", 27}, {"IMG_ID_CONTACTS", 28},
    {"IMG_ID_COUNTRY", 29}, {"IMG_ID_CUSTOMER_CLASSES", 30}, {"IMG_ID_PERSON_PROFILE", 31}, {"IMG_ID_VENDOR", 32},
    {"IMG_ID_CUSTOMER", 33}, {"IMG_ID_DELETE", 34}, {"IMG_ID_DEPENDENCIES", 35}, {"IMG_ID_DOCUMENTS", 36},
    {"IMG_ID_FLAT_VIEW", 37}, {"IMG_ID_HELP", 38}, {"IMG_ID_LARGE_ICONS", 39}, {"IMG_ID_SMALL_ICONS", 40},
    {"IMG_ID_LIST", 41}, {"IMG_ID_PRINT", 42}, {"IMG_ID_REPORT", 43}, {"IMG_ID_TAX_CODE", 44},
    {"IMG_ID_SEARCH_BAR", 45}, {"IMG_ID_SHIP_VIA", 46}, {"IMG_ID_SHOW_INACTIVE", 47}, {"IMG_ID_LOCATION", 48},
    {"IMG_ID_TAX", 49}, {"IMG_ID_TERMS", 50}, {"IMG_ID_TREE_VIEW", 51}, {"IMG_ID_CUSTOMER_LIST", 52},
    {"IMG_ID_PAYEE_LIST", 53}, {"IMG_ID_EMPLOYEE_LIST", 54}, {"IMG_ID_VENDOR_LIST", 55}, {"IMG_ID_SAVE_AND_NEW", 56},
    {"IMG_ID_JOURNAL_ENTRY", 82}, {"IMG_ID_SO", 57}, {"IMG_ID_RECEIPT", 58}, {"IMG_ID_INVOICE", 59},
    {"IMG_ID_PO", 60}, {"IMG_ID_REPORTS", 61}, {"IMG_ID_GENERICWINDOW", 64}, {"IMG_ID_GENERICFOLDER", 62},
    {"IMG_ID_FOLDER", 62}, {"IMG_ID_BOOK", 63}, {"IMG_ID_DOC", 64}, {"IMG_ID_CUST_PAY_HISTORY", 66},
    {"IMG_ID_VENDOR_PAY_HISTORY", 67}, {"IMG_ID_ITEM_LIST", 68}, {"IMG_ID_ICJ", 69}, {"IMG_ID_COMPANY_LIST", 65},
    {"IMG_ID_COF", 73}, {"IMG_ID_MTL", 72}, {"IMG_ID_AGGING", 70}, {"IMG_ID_UOM", 74},
    {"IMG_ID_PA", 75}, {"IMG_ID_CHECK_REGISTER", 76}, {"IMG_ID_BANK_RECONCILIATION", 77}, {"IMG_ID_DEPOSIT_FUNDS", 79},
    {"IMG_ID_PRINT_CHECKS", 78}, {"IMG_ID_REPORT_FOLDER", 80}, {"IMG_ID_RETURN_PO", 84}, {"IMG_ID_RETURN_PO_RECEIPT", 85},
    {"IMG_ID_RETURN_SO", 86}, {"IMG_ID_CREDIT_MEMO", 87}, {"IMG_ID_PAY_BILL", 88}, {"IMG_ID_INVOICE_RECONCILIATION", 89},
    {"IMG_ID_FIRST_PAGE", 90}, {"IMG_ID_PREV_PAGE", 91}, {"IMG_ID_NEXT_PAGE", 92}, {"IMG_ID_LAST_PAGE", 93},
    {"IMG_ID_BILL", 94},
};

}  // namespace

// The one factory is created on the first call and shared by all callers, so a fill made through
// one reference is seen through the others.
TImageFactory& TImageFactory::Instance()
{
    static TImageFactory factory;
    return factory;
}

// Only the pointer is stored here, with no copy of the icons and no check that the list reaches
// the highest index in the table, 94.
void TImageFactory::FillImageList(const QList<QIcon>* imageList)
{
    FImageList = imageList;
    // Emptied first so that a second fill replaces the names and does not append them again.
    FNames.clear();
    for (const auto& [name, index] : ImageNames)
        FNames.emplace_back(QString::fromLatin1(name), index);
}

// Compares whole names, case included, in table order. "CDEBill" and "IMG_ID_BILL" both give 94,
// while "cdebill" matches nothing.
int TImageFactory::GetImageIndex(const QString& name) const
{
    for (const auto& [entry, index] : FNames) {
        if (entry == name)
            return index;
    }
    // No table row uses 0, so 0 marks a name that was not found. It is still a valid position in a
    // filled list, so a caller that does not test for it gets the first icon.
    return 0;
}
