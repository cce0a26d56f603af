// The control builders over the demo database: one table over every class by its
// registered name, and the caller's values.
#include "ReportWindowsFixture.h"

#include "controls/combos/EZComboBoxEx.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/ui/widgets/DateEdit.h"
#include "reports/builders/ReportBuilderRegistry.h"
#include "reports/windows/ReportFrame.h"
#include "support/ui/WidgetTestDoubles.h"

#include <QCheckBox>
#include <QLabel>
#include <algorithm>
#include <cmath>

using lw::test::Boxes;

namespace {

// What a built panel shows: its rows, height, shown panels and captions.
QString Shape(const TReportFrame& frame)
{
    // Asks isHidden rather than isVisible: a child under an unshown parent is not visible, yet
    // counts as hidden only when it was hidden itself. A "1" stands for the first bar, a "2" for
    // the second, so both give "12".
    QString rows = QString(frame.barFirst->isHidden() ? "" : "1") + QString(frame.barSecond->isHidden() ? "" : "2");
    QStringList panels;
    // The panels are listed in this fixed order, not by their position on screen. Cutting three
    // characters turns "pnlDateTo" into "DateTo", so the object names must keep their prefix.
    for (QWidget* panel : {frame.pnlDateFrom, frame.pnlDateTo, frame.pnlShowPosted, frame.pnlPersonCaption, frame.pnlPerson,
                           frame.pnlItemCaption, frame.pnlItem, frame.pnlUseItem})
        if (!panel->isHidden())
            panels << panel->objectName().mid(3);
    // Each caption brings its own leading space, so a panel without captions adds nothing to the
    // end.
    QString captions;
    if (!frame.pnlPersonCaption->isHidden())
        captions += QStringLiteral(" person \"%1\"").arg(frame.lblPerson->text());
    if (!frame.pnlItemCaption->isHidden())
        captions += QStringLiteral(" item \"%1\"").arg(frame.lblItem->text());
    // With one bar, a height of 59 and no panels this gives "1 59 ", including the last blank,
    // which the expected shapes therefore keep.
    return QStringLiteral("%1 %2 %3%4").arg(rows).arg(frame.height()).arg(panels.join(QLatin1Char(','))).arg(captions);
}

// The object ids a lookup lists after its extra items, sorted.
QStringList ListedIds(const TEZComboBoxEx& combo)
{
    QStringList ids;
    // The extra items take the first records, so with "All" as the only one the objects start at
    // index 1. Records without an object are skipped.
    for (int i = combo.ExtraItems().size(); i < combo.ItemRecordCount(); ++i)
        if (TEzAggregableObject* object = combo.GetItemRecord(i).Item)
            ids << object->GetObjectID().ToString();
    // Sorted as text, so "10" comes before "9". This does no harm as long as the ids from SQL are
    // sorted in the same way.
    std::sort(ids.begin(), ids.end());
    return ids;
}

}  // namespace

class ReportControlBuilders : public ReportWindowsTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, then the registration that lets the tests find builders by
        // name.
        ReportWindowsTest::SetUp();
        RegisterReportWindows();
    }

    // Reads the first column only and sorts it as ListedIds does, so the two lists can be compared
    // directly. An empty result gives an empty list.
    QStringList Ids(const QString& sql)
    {
        QStringList ids;
        auto set = Db().Open(sql);
        for (set->First(); !set->Eof(); set->Next())
            ids << set->Fields(0).AsString();
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    QStringList Persons(const char* className)
    {
        return Ids(QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CLASS_NAME = '%1'").arg(QLatin1String(className)));
    }

    // Builds a fresh panel by the builder's name through the director.
    std::unique_ptr<TReportFrame> Build(const QString& builder, std::shared_ptr<IReportParameters> parameters = nullptr)
    {
        // Without a parent widget the unique pointer is the frame's sole owner.
        auto frame = std::make_unique<TReportFrame>(nullptr);
        const auto factory = TReportBuilderRegistry::ControlBuilder(builder);
        EXPECT_TRUE(factory) << builder.toStdString();
        // EXPECT_TRUE records a failure but goes on, so this return keeps an empty function from
        // being called. The caller then gets an unbuilt frame.
        if (!factory)
            return frame;
        // The builder lives only for this call, while the frame goes on without it, so the panel
        // must not depend on its builder afterwards.
        const auto steps = factory(frame.get(), std::move(parameters));
        EXPECT_EQ(FDirector.BuildControls(*steps), frame.get()) << builder.toStdString();
        return frame;
    }
};

TEST_F(ReportControlBuilders, EveryBuilderShapesThePanelOfItsKind)
{
    const QString accounts = QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS");
    // Left to right, as the lookup's filter reads it.
    const QString banks = QStringLiteral("SELECT ACCOUNT_ID FROM CHART_OF_ACCOUNTS WHERE (TYPE = 'B' OR TYPE = 'C') AND STATUS = 1");
    // One row per registered builder. Members left out at the end of a row take their defaults, so
    // a row without the last value expects no "All" entry in its item lookup.
    struct Case {
        const char* builder;
        const char* shape;
        const char* personClass;   // the person lookup's class, "" for none
        QString itemIds;           // the item lookup's rows in SQL, empty for none
        bool itemAll = false;
    };
    // The shape reads as bars, height, panels, captions. "12 59 DateTo" means both bars, 59 high,
    // with the end date as the only panel, and "2 31" means the second bar alone, 31 high.
    const Case cases[] = {
        {"TReportFrameControlBuilder", "1 59 ", "", {}},
        {"TReportSortableControlBuilder", "12 59 ", "", {}},
        {"TReportSingleControlBuilder", "1 31 ", "", {}},
        {"TReportDateToControlBuilder", "12 59 DateTo", "", {}},
        {"TReportDateToSingleControlBuilder", "1 31 DateTo", "", {}},
        {"TReportPostedControlBuilder", "12 59 DateTo,ShowPosted", "", {}},
        {"TReportDatesControlBuilder", "1 31 DateFrom,DateTo", "", {}},
        {"TReportDatesPostedControlBuilder", "12 59 DateFrom,DateTo,ShowPosted", "", {}},
        {"TReportCustomerSOAControlBuilder",
         "12 59 DateFrom,DateTo,PersonCaption,Person,ItemCaption,Item,UseItem person \"&Sales Person:\" item \"&Customer:\"",
         "CDEEmployee", QStringLiteral("SELECT ID FROM AE_PERSONS WHERE CLASS_NAME = 'CDECustomer'"), true},
        {"TReportAccountReportControlBuilder", "12 59 DateFrom,DateTo,ItemCaption,Item item \"&Account:\"", "", accounts},
        {"TReportDatesVendorsControlBuilder", "12 59 DateFrom,DateTo,PersonCaption,Person person \"&Vendor:\"", "CDEVendor", {}},
        {"TReportChecksControlBuilder", "12 59 DateFrom,DateTo,ItemCaption,Item item \"&Check:\"", "",
         QStringLiteral("SELECT ID FROM AE_CHECK_REGISTER"), true},
        {"TReportCheckRegisterControlBuilder", "12 59 DateFrom,DateTo,ItemCaption,Item item \"&Account:\"", "", banks, true},
        {"TReportDepositsControlBuilder", "12 59 DateFrom,DateTo,ItemCaption,Item item \"&Deposit:\"", "",
         QStringLiteral("SELECT ID FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'DT' AND STATUS = 1"), true},
        {"TReportDateToSalesPersonsControlBuilder", "12 59 DateTo,PersonCaption,Person person \"&Sales Person:\"", "CDEEmployee", {}},
        {"TReportDateToCustomersControlBuilder", "12 59 DateTo,PersonCaption,Person person \"&Customer:\"", "CDECustomer", {}},
        {"TReportCreditLimitControlBuilder", "12 59 DateTo,PersonCaption,Person person \"&Customer:\"", "CDECustomer", {}},
        {"TReportDateToVendorsControlBuilder", "12 59 DateTo,PersonCaption,Person person \"&Vendor:\"", "CDEVendor", {}},
        {"TReportDateToPayeesControlBuilder", "12 59 DateTo,PersonCaption,Person person \"&Payee:\"", "CDEPayee", {}},
        {"TReportPOControlBuilder", "2 31 ItemCaption,Item item \"&Purchase Order:\"", "", QStringLiteral("SELECT ID FROM DE_POS")},
        {"TReportSOControlBuilder", "2 31 ItemCaption,Item item \"&Sales Order:\"", "", QStringLiteral("SELECT ID FROM DE_SOS")},
        {"TReportInvoiceControlBuilder", "2 31 ItemCaption,Item item \"&Invoice:\"", "", QStringLiteral("SELECT ID FROM DE_INVOICES")},
        {"TReportReceiptControlBuilder", "2 31 ItemCaption,Item item \"&Receipt:\"", "", QStringLiteral("SELECT ID FROM DE_PO_RECEIPTS")},
        {"TReportReturnPOControlBuilder", "2 31 ItemCaption,Item item \"&Return PO:\"", "", QStringLiteral("SELECT ID FROM DE_RETURN_POS")},
        {"TReportReturnPOReceiptControlBuilder", "2 31 ItemCaption,Item item \"&Return PO Receipt:\"", "",
         QStringLiteral("SELECT ID FROM DE_RETURN_PO_RECEIPTS")},
        {"TReportReturnSOControlBuilder", "2 31 ItemCaption,Item item \"&Return SO:\"", "", QStringLiteral("SELECT ID FROM DE_RETURN_SOS")},
        {"TReportCreditMemoControlBuilder", "2 31 ItemCaption,Item item \"&Credit Memo:\"", "",
         QStringLiteral("SELECT ID FROM DE_CREDIT_MEMOS")},
        {"TReportReceiptPaymentControlBuilder", "2 31 ItemCaption,Item item \"&Payment:\"", "",
         QStringLiteral("SELECT ID FROM AE_GJ_HEADERS WHERE OPERATION_TYPE = 'PR' AND STATUS = 1")},
    };
    // A working copy from which each case strikes its own name. Together with the size check, it
    // ties the table to the registry: a newly registered builder without a row here fails the
    // test.
    QStringList names = TReportBuilderRegistry::ControlBuilderNames();
    // The family's base class builds no panel and is covered by the next test.
    names.removeAll(QStringLiteral("TReportControlBuilder"));
    EXPECT_EQ(names.size(), int(std::size(cases)));
    const lw::TDateTime today = lw::Today();
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.builder);
        names.removeAll(name);
        const auto frame = Build(name);
        EXPECT_EQ(Shape(*frame), QString::fromLatin1(c.shape)) << c.builder;
        EXPECT_FALSE(frame->isHidden()) << c.builder;
        if (!frame->pnlDateTo->isHidden()) {
            // The floor drops the time of day, so a date value of 100.75 compares as 100.
            EXPECT_EQ(std::floor(frame->GetDateTo()), today) << c.builder;
        }
        if (!frame->pnlDateFrom->isHidden()) {
            // The default range starts 30 days before today.
            EXPECT_EQ(std::floor(frame->GetDateFrom()), today - 30) << c.builder;
        }
        if (*c.personClass) {
            // Index 0 is the "All" entry, so a fresh panel is not limited to one person.
            EXPECT_EQ(frame->cbPerson->currentIndex(), 0) << c.builder;
            EXPECT_EQ(frame->cbPerson->ExtraItems(), QStringList{QStringLiteral("All")}) << c.builder;
            EXPECT_EQ(ListedIds(*frame->cbPerson), Persons(c.personClass)) << c.builder;
            // Two empty lists would also be equal, so the comparison above proves something only
            // if there are rows.
            EXPECT_FALSE(ListedIds(*frame->cbPerson).isEmpty()) << c.builder;
        }
        if (!c.itemIds.isEmpty()) {
            // Lookups that need one particular document or account offer no "All", so their extra
            // items must be empty.
            EXPECT_EQ(frame->cbItem->ExtraItems(), c.itemAll ? QStringList{QStringLiteral("All")} : QStringList()) << c.builder;
            EXPECT_EQ(ListedIds(*frame->cbItem), Ids(c.itemIds)) << c.builder;
            EXPECT_FALSE(ListedIds(*frame->cbItem).isEmpty()) << c.builder;
            // The first entry is preselected, be it "All" or a real object. An empty lookup would
            // have index -1.
            EXPECT_EQ(frame->cbItem->currentIndex(), frame->cbItem->count() > 0 ? 0 : -1) << c.builder;
        }
        // The caption panels are as wide as their captions.
        if (!frame->pnlPersonCaption->isHidden()) {
            EXPECT_EQ(frame->pnlPersonCaption->width(), frame->lblPerson->fontMetrics().horizontalAdvance(frame->lblPerson->text()));
        }
    }
    // Any names left over are registered builders that the table does not cover.
    EXPECT_TRUE(names.isEmpty()) << names.join(QLatin1Char(' ')).toStdString();
    // The director reports a failed step in a message box, so no box means that no step failed.
    EXPECT_TRUE(Boxes().Shown().empty());
}

TEST_F(ReportControlBuilders, TheSpecialKindsPlaceTheirOwnControls)
{
    const auto soa = Build(QStringLiteral("TReportCustomerSOAControlBuilder"));
    EXPECT_EQ(soa->cbxUseItem->text(), QStringLiteral("&Use Sales Person"));
    // The box starts checked, which enables the person lookup and disables the item lookup: one of
    // the two is in use at the start.
    EXPECT_TRUE(soa->cbxUseItem->isChecked());
    // At least 110 wide, and more if the caption needs it in the current font. The panel then adds
    // 2, so a box of 130 sits in a panel of 132.
    EXPECT_GE(soa->cbxUseItem->width(), 110);
    EXPECT_GE(soa->cbxUseItem->width(), soa->cbxUseItem->sizeHint().width());
    EXPECT_EQ(soa->pnlUseItem->width(), soa->cbxUseItem->width() + 2);
    EXPECT_TRUE(soa->cbPerson->isEnabled());
    EXPECT_FALSE(soa->cbItem->isEnabled());
    // Only the customer lookup is a tree. The sales person lookup beside it stays a flat list.
    EXPECT_TRUE(soa->cbItem->EZCollectionSettings().ShowAsTree());
    EXPECT_FALSE(soa->cbPerson->EZCollectionSettings().ShowAsTree());

    const auto credit = Build(QStringLiteral("TReportCreditLimitControlBuilder"));
    EXPECT_EQ(credit->pnlPerson->width(), 600);
    // The check box is moved out of its usual panel into the person panel, which is why this
    // builder's shape lists no ShowPosted.
    EXPECT_EQ(credit->cbxShowPosted->parentWidget(), credit->pnlPerson);
    EXPECT_EQ(credit->cbxShowPosted->text(), QStringLiteral("With balances below credit limit only"));
    // In Qt, right() is the last pixel inside the widget, so 1 more is the first free one,
    // followed by a gap of 5. A combo at x 0 with width 200 has its right at 199 and puts the box
    // at 205.
    EXPECT_EQ(credit->cbxShowPosted->x(), credit->cbPerson->geometry().right() + 1 + 5);
    EXPECT_FALSE(credit->cbxShowPosted->isHidden());
    credit->cbxShowPosted->setChecked(true);
    // The getter follows the box itself, so the flag still works from its new place and with its
    // other caption.
    EXPECT_TRUE(credit->GetShowPosted());

    const auto payment = Build(QStringLiteral("TReportReceiptPaymentControlBuilder"));
    EXPECT_EQ(payment->cbItem->width(), 160);

    // The base class of the family has no panel to give: the director shows it.
    auto frame = std::make_unique<TReportFrame>(nullptr);
    // Called through the registry directly, because Build expects its own frame back and this
    // builder yields null.
    const auto base = TReportBuilderRegistry::ControlBuilder(QStringLiteral("TReportControlBuilder"))(frame.get(), nullptr);
    EXPECT_EQ(FDirector.BuildControls(*base), nullptr);
    EXPECT_EQ(Boxes().Last().Text, QStringLiteral("Abstract Error"));
}

TEST_F(ReportControlBuilders, TheCallersValuesAreLoadedIntoThePanel)
{
    // The largest id is taken from the database, so the test needs no fixed customer and the id is
    // sure to exist.
    const Variant customer = Scalar(QStringLiteral("SELECT MAX(ID) FROM AE_PERSONS WHERE CLASS_NAME = 'CDECustomer'"));
    const Variant account = Scalar(QStringLiteral("SELECT MAX(ACCOUNT_ID) FROM CHART_OF_ACCOUNTS"));
    const lw::TDateTime asOf = lw::Today() - 10;
    // Makes a new parameter object for each call, so no build sees values left by another.
    auto values = [&](const Variant& person, const Variant& object) {
        auto parameters = std::make_shared<TReportParameters>();
        // The start is 15 days before today and the end 10 days before. Both differ from the
        // defaults of 30 days before and today, so a value that was not loaded would show.
        parameters->SetDateFrom(asOf - 5);
        parameters->SetDateTo(asOf);
        parameters->SetPersonID(person);
        parameters->SetObjectID(object);
        return parameters;
    };

    const auto empty = Build(QStringLiteral("TReportDateToCustomersControlBuilder"), values(Variant(), Variant()));
    EXPECT_EQ(std::floor(empty->GetDateTo()), asOf);
    // An unset person leaves "All" selected, and the panel reports that choice as a null id.
    EXPECT_EQ(empty->cbPerson->currentIndex(), 0);
    EXPECT_TRUE(empty->GetPersonID().IsNull());

    const auto chosen = Build(QStringLiteral("TReportDateToCustomersControlBuilder"), values(customer, Variant()));
    // Compared as text, so the two variants need not hold the same type.
    EXPECT_EQ(chosen->GetPersonID().ToString(), customer.ToString());

    struct Case {
        const char* name;
        Variant object;
        int index;
    };
    // Null and unknown are different cases. A null id clears the selection, giving -1, while an id
    // that matches no account leaves index 0, the first account, since this lookup has no "All".
    const Case cases[] = {
        {"null object id", Variant::Null(), -1},
        {"unknown object id", Variant(987654), 0},
    };
    for (const Case& c : cases) {
        const auto frame = Build(QStringLiteral("TReportAccountReportControlBuilder"), values(Variant(), c.object));
        EXPECT_EQ(frame->cbItem->currentIndex(), c.index) << c.name;
    }
    // An id that exists must select its own row, and the panel then gives the same id back.
    const auto known = Build(QStringLiteral("TReportAccountReportControlBuilder"), values(Variant(), account));
    EXPECT_EQ(known->GetObjectID().ToString(), account.ToString());

    const auto deposits = Build(QStringLiteral("TReportDepositsControlBuilder"), values(Variant(), Variant()));
    // This builder shows both dates, so here the start is checked as well as the end.
    EXPECT_EQ(std::floor(deposits->GetDateFrom()), asOf - 5);
    EXPECT_EQ(std::floor(deposits->GetDateTo()), asOf);

    // Without values the defaults stay.
    const auto none = Build(QStringLiteral("TReportDateToCustomersControlBuilder"));
    // Today, not the day ten days back used above: with null parameters the loading step leaves
    // the default dates and selection alone.
    EXPECT_EQ(std::floor(none->GetDateTo()), lw::Today());
    EXPECT_EQ(none->cbPerson->currentIndex(), 0);
}
