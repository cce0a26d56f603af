/*
 * Reads the definition of one named object list from an XML file in the program directory and
 * turns it into settings, aggregation paths, columns and two menus. Load drops the previous state,
 * then walks the DOM through the small readers below, which separate required entries from
 * optional ones. The menu sinks and the click handler have to be set before Load, since the menus
 * are filled during it. The menu methods are owned here while the sinks refer to them by raw
 * pointer, so clearing withdraws the items before freeing the methods.
 */
#include "objmodel/lists/CustomListDef.h"

#include "objmodel/dom/DOMEntitySet.h"
#include "objmodel/dom/DOMObject.h"
#include "objmodel/lists/ListMenuSink.h"
#include "platform/core/Exception.h"
#include "platform/core/ProgramInfo.h"

#include <QDir>
#include <QFile>

namespace {

const QString ListDefinitionFile = QStringLiteral("ListDefinition.xml");

// A required entry: a missing entity or value is the variant conversion error.
Variant Required(const TDOMEntity& entity, const QString& name, const QString& type)
{
    // The type argument only words the error message; converting the value is left to the caller.
    Variant value = entity.GetValue(name);
    if (value.IsEmptyOrNull())
        throw lw::EVariantError(QStringLiteral("Could not convert variant of type (%1) into type (%2)")
                                    .arg(lw::VarTypeName(value.Type()), type));
    return value;
}

QString RequiredText(const TDOMEntity& entity, const QString& name)
{
    return Required(entity, name, QStringLiteral("String")).ToString();
}

int RequiredInt(const TDOMEntity& entity, const QString& name)
{
    return Required(entity, name, QStringLiteral("Integer")).ToInt();
}

// Width and AutoSize are texts of integers: anything else is the integer conversion error.
int RequiredIntText(const TDOMEntity& entity, const QString& name)
{
    const QString text = RequiredText(entity, name);
    bool ok = false;
    // Surrounding blanks are accepted, so " 120 " gives 120, while "12.5", a blank text or a
    // number beyond the int range raises with the untrimmed text quoted.
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return value;
}

QString OptionalText(const TDOMEntity& entity, const QString& name)
{
    return entity.GetValue(name).ToString();
}

// The members of a set (none when the set is missing or of another class).
template <typename F>
void ForEachMember(TDOMEntity& owner, const QString& setName, const QString& setClass, F&& f)
{
    auto set = owner.GetObjectSet(setName, setClass, false);
    if (!set || !set->HasElement())
        return;
    const int count = set->GetCount();
    // The count is read once, so the callback must not add or remove members of the set it is
    // walking.
    for (int i = 0; i < count; ++i) {
        auto member = set->GetItem(i);
        f(*member, i);
    }
}

QString ReadListDefinitionFile()
{
    QFile file(QDir(lw::ProgramDir()).filePath(ListDefinitionFile));
    if (!file.open(QIODevice::ReadOnly))
        throw lw::Exception(QStringLiteral("Cannot open file \"%1\". %2").arg(file.fileName(), file.errorString()));
    // Decoded as UTF-8 whatever encoding the XML declaration names.
    return QString::fromUtf8(file.readAll());
}

}  // namespace

TCustomListDef::TCustomListDef() = default;

TCustomListDef::~TCustomListDef()
{
    Clear();
}

// The column stays owned by the list, and the pointer survives later additions because each column
// has its own heap allocation; Clear or Load ends it. The index is the position: with three
// columns present the new one gets 3.
TObjectListColumn* TCustomListDef::AddColumn()
{
    FColumns.push_back(std::make_unique<TObjectListColumn>());
    FColumns.back()->SetIndex(int(FColumns.size()) - 1);
    return FColumns.back().get();
}

void TCustomListDef::ClearMenu(std::vector<std::unique_ptr<TDynaMethod>>& methods, IListMenuSink*& usedSink)
{
    // The sink finds an item by its method's address, so items go before the methods are freed,
    // and the sink must still be alive here.
    if (usedSink)
        for (const auto& method : methods)
            usedSink->RemoveItem(method.get());
    // Forgetting the sink makes a repeated clear, such as the destructor's after an explicit one,
    // leave it alone.
    usedSink = nullptr;
    methods.clear();
}

void TCustomListDef::Clear()
{
    FColumns.clear();
    ClearMenu(FMenuActions, FActionsSink);
    ClearMenu(FMenuReports, FReportsSink);
}

void TCustomListDef::LoadMenu(TDOMEntity& list, const QString& setName, const QString& setClass, IListMenuSink* menu,
                              std::vector<std::unique_ptr<TDynaMethod>>& methods, IListMenuSink*& usedSink)
{
    if (!menu)
        return;
    // Noted before the first item is added, so if a later member raises, Clear can still withdraw
    // the items already there. It also keeps clearing tied to the sink that was filled, even if
    // another menu is set afterwards.
    usedSink = menu;
    ForEachMember(list, setName, setClass, [&](TDOMEntity& member, int) {
        auto method = std::make_unique<TDynaMethod>();
        method->SetCaption(OptionalText(member, QStringLiteral("Caption")));
        method->SetImageIndex(RequiredInt(member, QStringLiteral("ImageIndex")));
        method->SetMethodName(OptionalText(member, QStringLiteral("MethodName")));
        method->SetMethodType(RequiredInt(member, QStringLiteral("MethodType")));
        ForEachMember(member, QStringLiteral("ParamInfos"), QStringLiteral("CParamsInfo"), [&](TDOMEntity& info, int) {
            TDynaParam* param = method->AddParam();
            param->SetParamName(OptionalText(info, QStringLiteral("ParamName")));
            param->SetParamType(RequiredText(info, QStringLiteral("ParamType")));
            param->SetParamValue(info.GetValue(QStringLiteral("ParamValue")));
        });
        // Taken before the move, which empties the smart pointer; the address stays valid as the
        // vector grows.
        TDynaMethod* raw = method.get();
        methods.push_back(std::move(method));
        // The handler is copied as it stands now, so changing it later does not affect items
        // already added.
        TMenuClick click = FOnMenuItemClick;
        menu->AddItem(raw, raw->Caption(), raw->ImageIndex(), [click, raw]() {
            if (click)
                click(raw);
        });
    });
}

void TCustomListDef::Load(const QString& name)
{
    FAggregationInfos.clear();
    // Runs before the file is read, so a failing load does not bring the earlier columns and menus
    // back.
    Clear();
    FName = name;

    TDOMObject document;
    document.LoadXML(ReadListDefinitionFile());
    auto root = document.Root()->GetObject(QStringLiteral("ObjectListDefinition"),
                                           QStringLiteral("CObjectListDefinition"), false);
    if (!root || !root->HasElement())
        throw lw::Exception(QStringLiteral("Root Object Definition Element not found."));
    if (!root->HasChild(name))
        throw lw::Exception(QStringLiteral("%1 Object list provider data not found").arg(name));
    auto list = root->GetObject(name, QStringLiteral("COLProviderData"), false);

    FClassName = RequiredText(*list, QStringLiteral("ClassName"));
    FFormCaption = RequiredText(*list, QStringLiteral("FormCaption"));
    FClassDescription = RequiredText(*list, QStringLiteral("ClassDescription"));
    FEditableList = RequiredInt(*list, QStringLiteral("EditableList")) != 0;
    FMayBeInactives = RequiredInt(*list, QStringLiteral("MayBeInactives")) != 0;
    FChildLinkName = OptionalText(*list, QStringLiteral("ChildLinkName"));
    FSelfLinkFieldName = OptionalText(*list, QStringLiteral("SelfLinkFieldName"));
    FReleaseBeforeDelete = RequiredInt(*list, QStringLiteral("ReleaseBeforeDelete"));

    ForEachMember(*list, QStringLiteral("AggregationInfos"), QStringLiteral("CAggregationInfo"),
                  [&](TDOMEntity& member, int) { FAggregationInfos << RequiredText(member, QStringLiteral("Path")); });

    ForEachMember(*list, QStringLiteral("Columns"), QStringLiteral("CColumnDefinition"), [&](TDOMEntity& member, int i) {
        // Filled before it is stored, so a missing or malformed entry raises without leaving a
        // half-read column in the list.
        auto column = std::make_unique<TObjectListColumn>();
        column->SetCaption(RequiredText(member, QStringLiteral("Caption")));
        column->SetObjectProperty(RequiredText(member, QStringLiteral("ObjectProperty")));
        column->SetWidth(RequiredIntText(member, QStringLiteral("Width")));
        column->SetAutoSize(RequiredIntText(member, QStringLiteral("AutoSize")) != 0);
        column->SetIndex(i);
        FColumns.push_back(std::move(column));
    });

    // Menus come last, so an error in the settings or columns raises before any item reaches a
    // sink.
    LoadMenu(*list, QStringLiteral("MenuActionsInfos"), QStringLiteral("CMenuActionsInfo"), FActionsMenu, FMenuActions,
             FActionsSink);
    LoadMenu(*list, QStringLiteral("MenuReportsInfos"), QStringLiteral("CMenuReportsInfo"), FReportsMenu, FMenuReports,
             FReportsSink);
}
