/*
 * Takes an object list through a translation: a German dictionary is written and loaded, the list
 * gets its definition, and a localizer given to the window then replaces the captions it knows.
 * Setting the same definition again brings the source captions back.
 */
#include "ControlsFixture.h"
#include "LocalizerHarness.h"

#include "controls/grids/ObjListViewAdapter.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/lists/ObjListDefRes.h"
#include "objmodel/lists/ObjectListProvider.h"
#include "platform/ui/grids/OwnerDataView.h"

namespace {

using LocalizedListTest = ControlsTest;

TEST_F(LocalizedListTest, AnObjectListShowsTranslatedCaptionsUntilItsDefinitionIsSetAgain)
{
    FProgramDir->WriteFile(QStringLiteral("Languages/a.xml"), DictionaryXml(QStringLiteral("Deutsch"), GermanRecords));
    const std::unique_ptr<TEzLocalizerManager> manager = LoadLocalizerManager();
    manager->SetLanguage(QStringLiteral("Deutsch"));

    QWidget window;
    auto* view = new lw::ui::OwnerDataView(&window);
    TObjListViewAdapter adapter(view);
    const auto customers = LoadAll(QStringLiteral("CDECustomer"));
    TObjectListProvider list(Provider(), nullptr, nullptr, customers.get());
    adapter.Attach(&list);
    TObjListDefRes def;
    def.Load(QStringLiteral("Customers"));
    list.SetListDef(&def);
    // Asks the view's model anew on each call, so one lambda serves before the translation, after
    // it and after the reset.
    const auto captions = [&] {
        QStringList texts;
        for (int c = 0; c < list.columnCount(); ++c)
            texts << view->model()->headerData(c, Qt::Horizontal).toString();
        return texts;
    };
    ASSERT_TRUE(captions().contains(QStringLiteral("Company")));

    (new TEzLocalizer(&window))->SetLocalizerManager(manager.get());
    EXPECT_TRUE(captions().contains(QStringLiteral("Firma")));
    EXPECT_FALSE(captions().contains(QStringLiteral("Company")));
    EXPECT_TRUE(captions().contains(QStringLiteral("Phone"))) << "not in the dictionary";

    // The captions are taken from the definition again, and nothing translates them afterwards, so
    // "Firma" gives way to "Company".
    list.SetListDef(&def);
    EXPECT_TRUE(captions().contains(QStringLiteral("Company")));
}

}  // namespace
