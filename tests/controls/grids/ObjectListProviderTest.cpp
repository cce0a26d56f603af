/*
 * Drives an object list from its XML definition to the cells and header a view shows. Most tests
 * build a ListUnderTest, bind it and read rows back through the model roles, so sorting,
 * searching, tree display and filtering are judged by visible results. The order of calls matters:
 * the adapter is attached, the definition loaded and set, and the rows appear once the list is
 * bound. Two small doubles stand in for the collection source and the expression evaluator, where
 * ownership and failures are the point.
 */
#include "ControlsFixture.h"

#include "controls/grids/ListMenuActions.h"
#include "controls/grids/ObjListViewAdapter.h"
#include "objmodel/collections/CollectionProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzAggregableObjectReference.h"
#include "objmodel/collections/EzTreeIterator.h"
#include "objmodel/lists/ObjListDefRes.h"
#include "objmodel/lists/ObjectListProvider.h"
#include "platform/core/Exception.h"
#include "platform/ui/grids/OwnerDataView.h"

#include <QAction>
#include <QMenu>

namespace {

// A list window in miniature: view, provider over a given collection, definition.
struct ListUnderTest {
    // The order of these members is also the order of destruction in reverse: the list goes first,
    // while the definition, adapter and view it is connected to still exist.
    lw::ui::OwnerDataView View;
    TObjListViewAdapter Adapter{&View};
    TObjListDefRes Def;
    std::unique_ptr<TObjectListProvider> List;

    ListUnderTest(TEZDataProvider* provider, TEzAggregableObjectCollection* collection, const QString& name)
    {
        List = std::make_unique<TObjectListProvider>(provider, nullptr, nullptr, collection);
        // The adapter is attached before the definition is set, so it is in place when the columns
        // arrive and can pass their widths and header images on to the view.
        Adapter.Attach(List.get());
        Def.Load(name);
        List->SetListDef(&Def);
    }

    QString Cell(int row, int column) const { return List->index(row, column).data().toString(); }
    QStringList Column(int column) const
    {
        QStringList texts;
        for (int r = 0; r < List->rowCount(); ++r)
            texts << Cell(r, column);
        return texts;
    }
    // Reads the role from column 0. A role without a value would come back as 0 through toInt(),
    // so an expected -1 proves that the list really answered.
    int Role(int row, int role) const { return List->index(row, 0).data(role).toInt(); }
    QString Selected() const
    {
        // A negative row means no selection. It becomes a text no customer has, so a cleared
        // selection cannot be mistaken for an empty cell.
        const int row = View.SelectedRow();
        return row < 0 ? QStringLiteral("<none>") : Cell(row, 0);
    }
};

// Loads a definition and returns the failure as "Class: message", which lets one comparison check
// both the exception type and its text. Exceptions not derived from lw::Exception pass through and
// fail the calling test.
QString ErrorOf(const QString& name)
{
    TObjListDefRes def;
    try {
        def.Load(name);
    } catch (const lw::Exception& e) {
        return e.ClassName() + QStringLiteral(": ") + e.Message();
    }
    return QStringLiteral("<no error>");
}

}  // namespace

using ObjectListProvider = ControlsTest;

TEST_F(ObjectListProvider, DefinitionReadsItsFieldsColumnsAndMenus)
{
    QMenu actionsMenu;
    QMenu reportsMenu;
    TListMenuActions actions(&actionsMenu);
    TListMenuActions reports(&reportsMenu);
    QStringList clicked;
    // Declared after the menus and their wrappers, so it is destroyed before them and can still
    // take its items out of the menus.
    TObjListDefRes def;
    // Menus and click handler are set before Load, because loading is what creates the menu items.
    def.SetActionsMenu(&actions);
    def.SetReportsMenu(&reports);
    def.SetOnMenuItemClick([&](TDynaMethod* method) { clicked << method->MethodName(); });
    def.Load(QStringLiteral("Customers"));

    EXPECT_EQ(def.Name(), "Customers");
    EXPECT_EQ(def.ClassName(), "CDECustomer");
    EXPECT_EQ(def.FormCaption(), "Customers");
    EXPECT_EQ(def.ClassDescription(), "Customer");
    EXPECT_TRUE(def.EditableList());
    EXPECT_FALSE(def.MayBeInactives());
    EXPECT_EQ(def.ChildLinkName(), "");
    EXPECT_EQ(def.ReleaseBeforeDelete(), 2);
    EXPECT_EQ(def.AggregationInfos(), QStringList({"Company"}));
    ASSERT_EQ(def.ColumnCount(), 3);
    const TObjectListColumn* phone = def.GetColumn(1);
    EXPECT_EQ(phone->Caption(), "Phone");
    EXPECT_EQ(phone->ObjectProperty(), "Phone");
    EXPECT_EQ(phone->Width(), 120);
    EXPECT_TRUE(phone->AutoSize());
    EXPECT_EQ(phone->Index(), 1);
    EXPECT_TRUE(phone->Descending());
    EXPECT_FALSE(phone->Sorted());
    EXPECT_FALSE(phone->IsExpression());

    // One action per entry, in file order, each carrying its method.
    ASSERT_EQ(actionsMenu.actions().size(), 2);
    ASSERT_EQ(reportsMenu.actions().size(), 1);
    EXPECT_EQ(actionsMenu.actions()[0]->text(), "Statement");
    EXPECT_EQ(reportsMenu.actions()[0]->text(), "Customer list");
    TDynaMethod* statement = TListMenuActions::MethodOf(actionsMenu.actions()[0]);
    // Compares pointers: the menu item refers to the definition's own method object, not to a
    // copy, so it must not outlive that method.
    ASSERT_EQ(statement, def.MenuAction(0));
    EXPECT_EQ(statement->MethodType(), 1);
    EXPECT_EQ(statement->ImageIndex(), 3);
    ASSERT_EQ(statement->ParamCount(), 2);
    EXPECT_EQ(statement->Param(0)->ParamName(), "Mode");
    EXPECT_EQ(statement->Param(0)->ParamValue().ToString(), "7");
    EXPECT_EQ(statement->Param(1)->ParamName(), "");
    EXPECT_EQ(statement->Param(1)->ParamType(), "String");
    EXPECT_TRUE(statement->Param(1)->ParamValue().IsNull());
    // One variant is used for both calls on purpose. After the first it holds an array of two
    // parameter objects; the second method must replace that with Unassigned instead of leaving
    // the old array in place.
    Variant params;
    statement->GetParams(params);
    ASSERT_EQ(params.ArrayLength(), 2);
    EXPECT_EQ(params.At(1).ToObject(), statement->Param(1));
    def.MenuAction(1)->GetParams(params);
    EXPECT_TRUE(params.IsUnassigned());

    // Triggers the second action and then the report. Both menus report to the same handler, so
    // the list of clicked names also shows the order.
    actionsMenu.actions()[1]->trigger();
    reportsMenu.actions()[0]->trigger();
    EXPECT_EQ(clicked, QStringList({"NewInvoice", "CustomerList"}));

    // No item outlives its method: loading again (which clears) replaces the items.
    def.Load(QStringLiteral("Customers"));
    // Still two items, not four: the first load's items went away before the second load added its
    // own.
    EXPECT_EQ(actionsMenu.actions().size(), 2);
    EXPECT_EQ(TListMenuActions::MethodOf(actionsMenu.actions()[0]), def.MenuAction(0));
    def.Clear();
    EXPECT_TRUE(actionsMenu.actions().isEmpty());
    EXPECT_TRUE(reportsMenu.actions().isEmpty());
    EXPECT_EQ(def.ColumnCount(), 0);
}

TEST_F(ObjectListProvider, FreeingTheDefinitionRemovesItsMenuItems)
{
    QMenu menu;
    TListMenuActions actions(&menu);
    {
        // The inner scope ends the definition's life while the menu and its wrapper live on, so
        // the empty menu afterwards is the work of the definition's destructor.
        TObjListDefRes def;
        def.SetActionsMenu(&actions);
        def.Load(QStringLiteral("Customers"));
        EXPECT_EQ(menu.actions().size(), 2);
    }
    EXPECT_TRUE(menu.actions().isEmpty());
}

TEST_F(ObjectListProvider, DefinitionErrorsCarryTheirTexts)
{
    // Three different failures: no entry of that name, a missing caption that reads as Null and
    // cannot become a string, and a width that is not a number. Each keeps its own exception
    // class.
    const struct {
        const char* Name;
        const char* Error;
    } cases[] = {
        {"Vendors", "Exception: Vendors Object list provider data not found"},
        {"NoCaption", "EVariantError: Could not convert variant of type (Null) into type (String)"},
        {"BadWidth", "EConvertError: 'wide' is not a valid integer value"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorOf(QString::fromUtf8(c.Name)), QString::fromUtf8(c.Error)) << c.Name;

    // Overwrites the definition file, so the cases above have to run first. That the next load
    // fails shows that the file is read again for a new definition.
    FProgramDir->WriteFile(QStringLiteral("ListDefinition.xml"),
                           "<ENTITY Type=\"Object\"><ENTITY Type=\"Object\" Name=\"Frames\"/></ENTITY>");
    EXPECT_EQ(ErrorOf(QStringLiteral("Customers")), "Exception: Root Object Definition Element not found.");
    QFile::remove(FProgramDir->FilePath(QStringLiteral("ListDefinition.xml")));
    EXPECT_TRUE(ErrorOf(QStringLiteral("Customers")).startsWith("Exception: Cannot open file"));
}

TEST_F(ObjectListProvider, ShowsCustomersWithLinkedCompanyWithoutDatabaseCallsWhileScrolling)
{
    auto customers = LoadAll(QStringLiteral("CDECustomer"));
    ListUnderTest list(Provider(), customers.get(), QStringLiteral("Customers"));
    EXPECT_EQ(list.List->columnCount(), 3);
    EXPECT_EQ(list.List->headerData(2, Qt::Horizontal).toString(), "Company");
    EXPECT_EQ(list.View.columnWidth(0), 400);
    EXPECT_EQ(list.List->rowCount(), 0);   // nothing until Bind

    list.List->Bind();
    // Tracing starts after Bind, so the fetches of loading and binding are not counted. The zero
    // at the end covers the cell reads alone, including the linked company names.
    Connection().SetTraceEnabled(true);
    Connection().ClearTrace();
    EXPECT_EQ(list.Column(0), QStringList({"Cabot Mills", "Abbey Foods", "Zephyr Cafe", "Abcott Farms", "Dunmore Inn"}));
    EXPECT_EQ(list.Cell(1, 1), "555-0102");
    // Five equal entries, one per customer: all of them link to the same company.
    EXPECT_EQ(list.Column(2), QStringList(5, "Brindle Bakery"));
    // A plain list has no levels and reports -1, which keeps it apart from the 0 of a root node in
    // a tree.
    EXPECT_EQ(list.Role(0, TObjectListProvider::IndentRole), -1);
    // ObjectRole hands out the collection's own object, so a row can be traced back to its item by
    // pointer.
    EXPECT_EQ(list.List->index(2, 0).data(TObjectListProvider::ObjectRole).value<void*>(), customers->GetItem(2));
    EXPECT_EQ(TracedCalls(), 0);
}

TEST_F(ObjectListProvider, ColumnClicksSortAndMarkTheHeader)
{
    auto customers = LoadAll(QStringLiteral("CDECustomer"));
    ListUnderTest list(Provider(), customers.get(), QStringLiteral("Customers"));
    list.List->Bind();

    // Header image 0 marks an ascending column, 1 a descending one and -1 a column that is not
    // sorted. Clicking the sorted column again reverses it.
    list.List->ColumnClick(0);
    EXPECT_EQ(list.Column(0), QStringList({"Abbey Foods", "Abcott Farms", "Cabot Mills", "Dunmore Inn", "Zephyr Cafe"}));
    EXPECT_EQ(list.View.HeaderImage(0), 0);
    EXPECT_EQ(list.List->headerData(0, Qt::Horizontal, TObjectListProvider::ImageIndexRole).toInt(), 0);
    list.List->ColumnClick(0);
    EXPECT_EQ(list.Cell(0, 0), "Zephyr Cafe");
    EXPECT_EQ(list.View.HeaderImage(0), 1);
    // Moving to another column starts ascending and clears the mark of the old one, even though
    // this column's definition loads with Descending() true.
    list.List->ColumnClick(1);
    EXPECT_EQ(list.Cell(0, 0), "Cabot Mills");
    EXPECT_EQ(list.View.HeaderImage(0), -1);
    EXPECT_EQ(list.View.HeaderImage(1), 0);

    // A refresh keeps the sort of the sorted column.
    list.List->ColumnClick(1);
    list.List->Bind();
    EXPECT_EQ(list.Cell(0, 0), "Dunmore Inn");
}

TEST_F(ObjectListProvider, IncrementalSearchStepsThroughMatches)
{
    auto customers = LoadAll(QStringLiteral("CDECustomer"));
    ListUnderTest list(Provider(), customers.get(), QStringLiteral("Customers"));
    list.List->Bind();
    TObjectListColumn* name = list.Def.GetColumn(0);

    // Rows: Cabot Mills, Abbey Foods, Zephyr Cafe, Abcott Farms, Dunmore Inn.
    const struct {
        const char* Text;
        bool Prefix;
        const char* Selected;
        int Position;
    } steps[] = {
        {"ab", false, "Cabot Mills", 1},  {"ab", false, "Abbey Foods", 2}, {"ab", false, "Abcott Farms", 4},
        {"ab", false, "Abcott Farms", 4},  // nothing from row 4 on: selection and position stay
        {"AB", true, "Abbey Foods", 2},    // a new text starts at the top
        {"inn", false, "Dunmore Inn", 0},  // a match on the last row starts the next search at the top
        {"z_p", true, "Zephyr Cafe", 3},   // typed wildcards act as wildcards
        {"", false, "Zephyr Cafe", 0},
    };
    for (const auto& s : steps) {
        list.List->Locate(name, QString::fromUtf8(s.Text), s.Prefix);
        EXPECT_EQ(list.Selected(), QString::fromUtf8(s.Selected)) << s.Text;
        EXPECT_EQ(list.List->LocatePosition(), s.Position) << s.Text;
    }
    // Forgets the remembered search text, so that a later search does not count as the
    // continuation of this one.
    list.List->ClearOldLocateParams();
    EXPECT_EQ(list.List->LocateText(), "");
}

TEST_F(ObjectListProvider, LocatesRowsByIdObjectAndReference)
{
    auto customers = LoadAll(QStringLiteral("CDECustomer"));
    ListUnderTest list(Provider(), customers.get(), QStringLiteral("Customers"));
    list.List->Bind();
    TEzAggregableObject* zephyr = customers->GetItem(2);

    // Locating moves the view's current index along with the selection.
    list.List->Locate_ID(zephyr->GetObjectID());
    EXPECT_EQ(list.Selected(), "Zephyr Cafe");
    EXPECT_EQ(list.View.currentIndex().row(), 2);
    // An ID that is not in the list leaves the selection where it was, while Null clears it.
    // Callers can rely on the difference between "not found" and "nothing wanted".
    list.List->Locate_ID(Variant(99999));
    EXPECT_EQ(list.Selected(), "Zephyr Cafe");
    list.List->Locate_ID(Variant::Null());
    EXPECT_EQ(list.Selected(), "<none>");

    list.List->Locate_Obj(customers->GetItem(4));
    EXPECT_EQ(list.Selected(), "Dunmore Inn");
    list.List->Locate_Obj(nullptr);
    EXPECT_EQ(list.Selected(), "<none>");

    // Takes the value of an object's reference instead of the object. An unassigned value clears
    // the selection, like nullptr and Null above.
    list.List->Locate_ObjRef(customers->GetItem(1)->GetReference()->GetValue());
    EXPECT_EQ(list.Selected(), "Abbey Foods");
    list.List->Locate_ObjRef(Variant());
    EXPECT_EQ(list.Selected(), "<none>");
}

TEST_F(ObjectListProvider, HierarchicalDefinitionAsTreeAndFlat)
{
    auto accounts = LoadAll(QStringLiteral("CTestAccount"));
    ListUnderTest list(Provider(), accounts.get(), QStringLiteral("Accounts"));

    // Turning the tree display on also binds, so rows can be read without a call to Bind.
    list.List->SetShowAsTree(true);
    EXPECT_EQ(list.List->DataHandler(), TObjectListProvider::TDataHandler::Tree);
    EXPECT_EQ(list.Column(0), QStringList({"Assets", "Cash", "Petty cash", "Receivables", "Liabilities", "Payables"}));
    EXPECT_EQ(list.Cell(2, 1), "1110");
    QList<int> images, indents;
    for (int r = 0; r < list.List->rowCount(); ++r) {
        images << list.Role(r, TObjectListProvider::ImageIndexRole);
        indents << list.Role(r, TObjectListProvider::IndentRole);
    }
    // Image 3 is an expanded node with children, 4 a node without any. The indent is the depth:
    // Petty cash lies under Cash, which lies under Assets, so it gets 2.
    EXPECT_EQ(images, QList<int>({3, 3, 4, 4, 3, 4}));
    EXPECT_EQ(indents, QList<int>({0, 1, 2, 1, 0, 1}));

    // A collapsed node: image 2, its descendants gone from the visible rows.
    list.List->Iterator()->GetItem(0)->SetCollapsed(true);
    list.List->Iterator()->UpdateVisible();
    list.List->Repaint();
    EXPECT_EQ(list.Role(0, TObjectListProvider::ImageIndexRole), 2);
    EXPECT_EQ(list.Cell(1, 0), "Liabilities");

    // SetFilter in tree display changes nothing, not even the stored filter.
    list.List->SetFilter(QStringLiteral("Name LIKE 'P%'"));
    EXPECT_EQ(list.List->Filter(), "");

    // Flat: still the iterator's visible nodes, without indents.
    list.List->SetShowAsTree(false);
    EXPECT_EQ(list.List->DataHandler(), TObjectListProvider::TDataHandler::List);
    EXPECT_EQ(list.Column(0), QStringList({"Assets", "Cash", "Petty cash", "Receivables", "Liabilities", "Payables"}));
    EXPECT_EQ(list.Role(1, TObjectListProvider::IndentRole), -1);

    // A user filter replaces the root filter.
    list.List->SetFilter(QStringLiteral("Name LIKE 'P%'"));
    EXPECT_EQ(list.List->Filter(), "Name LIKE 'P%'");
    list.List->Bind();
    EXPECT_EQ(list.Column(0), QStringList({"Petty cash", "Payables"}));
}

TEST_F(ObjectListProvider, KeepCollectionReshapesWithoutFetching)
{
    auto accounts = LoadAll(QStringLiteral("CTestAccount"));
    ListUnderTest list(Provider(), accounts.get(), QStringLiteral("Accounts"));
    list.List->SetKeepCollection(true);
    list.List->SetDataHandler(TObjectListProvider::TDataHandler::Tree);
    list.List->SetShowAsTree(true);
    // A given collection gets no root filter: every account starts a tree.
    EXPECT_EQ(list.List->rowCount(), 11);
    EXPECT_EQ(list.Column(0).mid(0, 5), QStringList({"Assets", "Cash", "Petty cash", "Receivables", "Cash"}));
    EXPECT_EQ(list.Role(1, TObjectListProvider::IndentRole), 1);
    // Cash shows up twice: in row 1 as a child of Assets with indent 1, and in row 4 as the root
    // of its own tree with indent 0.
    EXPECT_EQ(list.Role(4, TObjectListProvider::IndentRole), 0);
}

namespace {

// The program's collection provider in miniature: a fresh collection of the
// class on every call, as the list asks for it by the definition's ClassName.
class FreshCollections : public TCollectionProvider {
public:
    using TCollectionProvider::TCollectionProvider;
    TEzAggregableObjectCollection* GetCollection(const QString& name) override
    {
        // Keeps the requested class names, so a test can count the fetches as well as check what
        // was asked for.
        Names << name;
        auto collection = TEzAggregableObjectCollection::Create(Provider(), name);
        collection->Load();
        // Gives up ownership: the caller has to free the collection. It is handed over without a
        // filter, so the root filter a test finds on it was put there by the list.
        return collection.release();
    }
    QStringList Names;
};

// Expression columns: the text is the expression with the row's name; "fail" raises.
class EchoEvaluator : public IListExpressionEvaluator {
public:
    // Has to be called before Evaluate, which reads the name from this object. The pointer is
    // borrowed and starts as null.
    void SetCurrentObject(TEzAggregableObject* object) override { FObject = object; }
    Variant Evaluate(const QString& expression) override
    {
        if (expression == QLatin1String("fail"))
            throw lw::Exception(QStringLiteral("no such name"));
        return Variant(expression + QLatin1Char(':') + FObject->GetPropertyByName(QStringLiteral("Name"))->GetAsString());
    }

private:
    TEzAggregableObject* FObject = nullptr;
};

}  // namespace

TEST_F(ObjectListProvider, AnOwnedCollectionIsFetchedOnEveryBindWithTheRootFilter)
{
    FreshCollections collections(Provider());
    lw::ui::OwnerDataView view;
    TObjListViewAdapter adapter(&view);
    TObjListDefRes def;
    def.Load(QStringLiteral("Accounts"));
    // With no collection given, the list gets one from the provider and owns it. In the tests
    // above the collection stays with the test.
    TObjectListProvider list(Provider(), nullptr, &collections, nullptr);
    adapter.Attach(&list);
    list.SetListDef(&def);
    EXPECT_TRUE(list.OwnsCollection());

    list.SetShowAsTree(true);   // binds
    EXPECT_EQ(collections.Names, QStringList({"CTestAccount"}));
    // The root filter is applied to a fetched collection, which is why there are 6 rows here and
    // 11 where a given collection was kept.
    EXPECT_EQ(list.Collection()->FilterText(), "Parent IS Nothing");
    EXPECT_EQ(list.rowCount(), 6);

    list.Bind();   // a refresh fetches again and frees the previous one
    EXPECT_EQ(collections.Names.size(), 2);
    EXPECT_NE(list.Collection(), nullptr);
    EXPECT_EQ(list.rowCount(), 6);
}

TEST_F(ObjectListProvider, ExpressionColumnsGoThroughTheEvaluator)
{
    // The factory is a global setting. The call returns the previous one, which is put back at the
    // end so that later tests do not get the echo evaluator.
    auto previous = SetListEvaluatorFactory([](TEZDataProvider*) { return std::make_unique<EchoEvaluator>(); });
    auto customers = LoadAll(QStringLiteral("CDECustomer"));
    {
        // The block ends the list before the factory is restored.
        ListUnderTest list(Provider(), customers.get(), QStringLiteral("Customers"));
        // For an expression column the object property holds the expression text. Both are changed
        // before Bind, so the rows are built with them.
        list.Def.GetColumn(1)->SetIsExpression(true);
        list.Def.GetColumn(1)->SetObjectProperty(QStringLiteral("expr"));
        list.Def.GetColumn(2)->SetIsExpression(true);
        list.Def.GetColumn(2)->SetObjectProperty(QStringLiteral("fail"));
        list.List->Bind();
        EXPECT_EQ(list.Cell(0, 1), "expr:Cabot Mills");
        EXPECT_EQ(list.Cell(0, 2), "");   // a failing expression shows an empty cell
    }
    SetListEvaluatorFactory(previous);
}
