/*
 * Lets the user pick a key from a caller's data set or from source items fetched through the
 * gateway. Setup binds the data set, its filter, columns and cursor; from then on a scroll
 * listener copies the current row's key into FSelectedKey, which both pages share. Searching means
 * setting a filter on the record set shown. The advanced page loads its types and items when it is
 * first opened. done takes the chosen row's text before it lets go of the record sets, so the
 * answers can still be read after the dialog has closed.
 */
#include "controls/combos/fCBUniversalLookup.h"

#include "codes/LedgerCodes.h"
#include "controls/manager/WindowFactoryRegistry.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "engine/operations/AEDataProvider.h"
#include "platform/core/DateTime.h"
#include "platform/core/Exception.h"
#include "platform/ui/grids/DataGrid.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The last entry of cbKeyField. The searches tell it from a field name by comparing texts.
const QString AllFields = QStringLiteral("(All)");

// A number typed as the program writes them ("1.5", "-2", "1e3"), or with the
// locale's decimal comma.
std::optional<double> TypedNumber(const QString& text)
{
    // Without this option "1,234" would be read as 1234. Rejected here, it gets a second try as
    // 1.234 on a system whose decimal sign is the comma.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    double value = c.toDouble(text.trimmed(), &ok);
    if (!ok && QLocale::system().decimalPoint() == QStringLiteral(","))
        value = c.toDouble(QString(text.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    // The parser also takes words such as "inf" and "nan", which cannot stand as a number in a
    // filter.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Tries the readers in turn and takes the first that succeeds. A text that ParseDateTimeText
// refuses is tried as month first before the system locale is asked, so 3/4/2024 then means March
// 4 even where the locale puts the day first.
std::optional<lw::TDateTime> TypedDate(const QString& text)
{
    const QString t = text.trimmed();
    try {
        return lw::ParseDateTimeText(t);
    } catch (const lw::Exception&) {
    }
    for (const char* format : {"M/d/yyyy", "yyyy-MM-dd"}) {
        const QDate date = QDate::fromString(t, QLatin1String(format));
        if (date.isValid())
            return lw::DateToSerial(date);
    }
    const QDate local = QLocale::system().toDate(t, QLocale::ShortFormat);
    if (local.isValid())
        return lw::DateToSerial(local);
    return std::nullopt;
}

// A field's width in characters, as its grid column shows it.
int DisplayWidth(const lw::db::FieldDef& def)
{
    using lw::db::FieldType;
    switch (def.Type) {
    case FieldType::Boolean: return 5;
    case FieldType::Byte:
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt: return 10;
    case FieldType::Double:
    case FieldType::Decimal:
    case FieldType::Currency: return 12;
    case FieldType::DateTime: return 18;
    // Text columns follow the field size up to 40 characters: a size of 25 gives 25, 100 gives 40,
    // and a field without a size gets 20.
    default: return def.Size > 0 ? std::min(def.Size, 40) : 20;
    }
}

bool IsEnter(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// Builds the comparison for one field according to its type: numbers and dates must be equal,
// other types need only contain the text. An empty result means the text cannot be read as the
// field's type, as with "abc" on an Integer field, and callers must leave it out of the filter.
QString LookupFieldCondition(lw::db::FieldType type, const QString& field, const QString& text)
{
    using lw::db::FieldType;
    switch (type) {
    case FieldType::Byte:
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::BigInt:
    case FieldType::Double:
    case FieldType::Decimal:
    case FieldType::Currency: {
        const std::optional<double> number = TypedNumber(text);
        if (!number)
            return QString();
        // The shortest form that reads back as the same double, written with a point whatever the
        // locale: "1.50" on PRICE gives PRICE = 1.5.
        return field + QStringLiteral(" = ") + QString::number(*number, 'g', QLocale::FloatingPointShortest);
    }
    case FieldType::DateTime: {
        const std::optional<lw::TDateTime> date = TypedDate(text);
        if (!date)
            return QString();
        return field + QStringLiteral(" = #") + lw::FormatDateTimeText(*date) + QLatin1Char('#');
    }
    default:
        // Doubled quotes keep the text inside its literal: O'Neil on NAME gives NAME LIKE
        // '*O''Neil*'.
        return field + QStringLiteral(" LIKE '*") + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) +
               QStringLiteral("*'");
    }
}

// Builds and connects the widgets but loads no data; the data set, gateway and field lists arrive
// with Setup.
TfrmCBUniversalLookup::TfrmCBUniversalLookup(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmCBUniversalLookup"));
    setWindowTitle(QStringLiteral("Lookup Keys"));
    resize(560, 460);

    FKeyGroup = new QGroupBox(QStringLiteral("Lookup Keys"), this);
    edtKey = new QLineEdit(FKeyGroup);
    edtKey->setObjectName(QStringLiteral("edtKey"));
    auto* contains = new QLabel(QStringLiteral("contains"), FKeyGroup);
    btnSearch = new QToolButton(FKeyGroup);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setAutoRaise(true);
    btnSearch->setText(QStringLiteral("Search"));
    btnSearch->setToolTip(QStringLiteral("Search"));
    auto* keyRow = new QHBoxLayout(FKeyGroup);
    keyRow->addWidget(contains);
    keyRow->addWidget(edtKey, 1);
    keyRow->addWidget(btnSearch);

    pgComboSeach = new QTabWidget(this);
    pgComboSeach->setObjectName(QStringLiteral("pgComboSeach"));
    tbSource = new QWidget;
    tbSource->setObjectName(QStringLiteral("tbSource"));
    cbKeyField = new QComboBox(tbSource);
    cbKeyField->setObjectName(QStringLiteral("cbKeyField"));
    auto* keyFieldLabel = new QLabel(QStringLiteral("Lookup Field:"), tbSource);
    keyFieldLabel->setBuddy(cbKeyField);
    pc = new QTabWidget(tbSource);
    pc->setObjectName(QStringLiteral("pc"));
    tsSearch = new QWidget;
    tsSearch->setObjectName(QStringLiteral("tsSearch"));
    grdSourceResult = new lw::ui::DataGrid(tsSearch);
    grdSourceResult->setObjectName(QStringLiteral("grdSourceResult"));
    auto* searchLayout = new QVBoxLayout(tsSearch);
    searchLayout->setContentsMargins(2, 2, 2, 2);
    searchLayout->addWidget(grdSourceResult);
    tsSortOrder = new QWidget;
    tsSortOrder->setObjectName(QStringLiteral("tsSortOrder"));
    lbTabOrder = new QListWidget(tsSortOrder);
    lbTabOrder->setObjectName(QStringLiteral("lbTabOrder"));
    lbTabOrder->setDragDropMode(QAbstractItemView::InternalMove);
    lbTabOrder->setDefaultDropAction(Qt::MoveAction);
    auto* orderLabel = new QLabel(QStringLiteral("Co&mbobox fields:"), tsSortOrder);
    orderLabel->setBuddy(lbTabOrder);
    sbtnUp = new QToolButton(tsSortOrder);
    sbtnUp->setObjectName(QStringLiteral("sbtnUp"));
    sbtnUp->setArrowType(Qt::UpArrow);
    sbtnDown = new QToolButton(tsSortOrder);
    sbtnDown->setObjectName(QStringLiteral("sbtnDown"));
    sbtnDown->setArrowType(Qt::DownArrow);
    auto* orderLayout = new QGridLayout(tsSortOrder);
    orderLayout->addWidget(orderLabel, 0, 0);
    orderLayout->addWidget(lbTabOrder, 1, 0, 3, 1);
    orderLayout->addWidget(sbtnUp, 1, 1);
    orderLayout->addWidget(sbtnDown, 2, 1);
    orderLayout->setRowStretch(3, 1);
    pc->addTab(tsSearch, QStringLiteral("Search Result"));
    pc->addTab(tsSortOrder, QStringLiteral("Fields Order"));
    auto* sourceLayout = new QGridLayout(tbSource);
    sourceLayout->addWidget(keyFieldLabel, 0, 0);
    sourceLayout->addWidget(cbKeyField, 0, 1);
    sourceLayout->setColumnStretch(1, 1);
    sourceLayout->addWidget(pc, 1, 0, 1, 2);

    tbSourceItem = new QWidget;
    tbSourceItem->setObjectName(QStringLiteral("tbSourceItem"));
    cbSourceItemType = new QComboBox(tbSourceItem);
    cbSourceItemType->setObjectName(QStringLiteral("cbSourceItemType"));
    cbPersonType = new QComboBox(tbSourceItem);
    cbPersonType->setObjectName(QStringLiteral("cbPersonType"));
    // PersonTypeCode derives its code from the first letter of these entries, so a new entry must
    // not share a letter with another one.
    cbPersonType->addItems({QStringLiteral("CUSTOMER"), QStringLiteral("VENDOR"), QStringLiteral("PAYEE"), QStringLiteral("EMPLOYEE")});
    auto* typeLabel = new QLabel(QStringLiteral("Source Item Type:"), tbSourceItem);
    typeLabel->setBuddy(cbSourceItemType);
    auto* personLabel = new QLabel(QStringLiteral("Person Type:"), tbSourceItem);
    personLabel->setBuddy(cbPersonType);
    grdSourceItemResult = new lw::ui::DataGrid(tbSourceItem);
    grdSourceItemResult->setObjectName(QStringLiteral("grdSourceItemResult"));
    auto* itemLayout = new QGridLayout(tbSourceItem);
    itemLayout->addWidget(typeLabel, 0, 0);
    itemLayout->addWidget(cbSourceItemType, 0, 1);
    itemLayout->addWidget(personLabel, 0, 2);
    itemLayout->addWidget(cbPersonType, 0, 3);
    itemLayout->setColumnStretch(1, 1);
    itemLayout->setColumnStretch(3, 1);
    itemLayout->addWidget(grdSourceItemResult, 1, 0, 1, 4);
    pgComboSeach->addTab(tbSource, QStringLiteral("Standard Search"));
    pgComboSeach->addTab(tbSourceItem, QStringLiteral("Advanced Search"));

    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Enter searches in the edit and picks in the grids; no button takes it.
    for (QPushButton* button : {btnOK, btnCancel}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FKeyGroup);
    layout->addWidget(pgComboSeach, 1);
    layout->addLayout(buttons);

    for (lw::ui::DataGrid* grid : {grdSourceResult, grdSourceItemResult}) {
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setSelectionMode(QAbstractItemView::SingleSelection);
        grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
        grid->installEventFilter(this);
    }
    edtKey->installEventFilter(this);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // On the advanced page the button filters the rows already loaded, while Enter in the edit
    // goes through SearchActivePage and fetches them again.
    connect(btnSearch, &QToolButton::clicked, this, [this]() {
        if (AdvancedActive())
            SeachBySourceItem(true);
        else
            SeachBySource();
    });
    connect(sbtnUp, &QToolButton::clicked, this, [this]() { MoveField(-1); });
    connect(sbtnDown, &QToolButton::clicked, this, [this]() { MoveField(1); });
    // Covers reorders that the model reports as moves. MoveField takes the item out and inserts it
    // again, which is a removal and an insertion, so it calls SetOrderChanged itself.
    connect(lbTabOrder->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex&, int, int, const QModelIndex&, int) { SetOrderChanged(); });
    // Connected after the pages were added, since adding the first tab already changes the current
    // page.
    connect(pgComboSeach, &QTabWidget::currentChanged, this, [this]() { PageChanged(); });
    // activated reports choices made by the user, not setCurrentIndex calls, so filling the lists
    // from code starts no search. The types depend on the person type and are reloaded before the
    // items are searched.
    connect(cbPersonType, &QComboBox::activated, this, [this]() {
        LoadSourceItemTypes();
        SearchActivePage();
    });
    connect(cbSourceItemType, &QComboBox::activated, this, [this]() { SearchActivePage(); });
    connect(grdSourceResult, &QAbstractItemView::doubleClicked, this, [this]() {
        if (FDataSet && FDataSet->RecordCount() > 0)
            accept();
    });
    connect(grdSourceItemResult, &QAbstractItemView::doubleClicked, this, [this]() {
        if (FSourceItems && FSourceItems->RecordCount() > 0)
            accept();
    });
}

// Covers a dialog destroyed without having been closed. After done the listener id is 0, so the
// caller's data set is not touched a second time.
TfrmCBUniversalLookup::~TfrmCBUniversalLookup()
{
    DetachDataSet();
}

// Binds the dialog to its data in an order that matters: the old data set is released first, the
// base filter and columns are set next, and the cursor is positioned last, once the listener is in
// place. It can be called again for another data set.
void TfrmCBUniversalLookup::Setup(const TLookupKeysSettings& settings, TAEDataProvider* gateway, const Variant& key,
                                  lw::db::RecordSet* dataSet)
{
    // Must run while FDataSet still points to the old set, or the listener would be left behind on
    // it.
    DetachDataSet();
    FDisplayFields = settings.DisplayFields;
    FExtraFields = settings.ExtraFields;
    FAdvancedPrepared = false;
    FPersonTypeField = settings.PersonTypeField;
    FPersonType = settings.PersonType;
    SetPersonTypes(settings.PersonTypes);
    FBaseFilter = settings.BaseFilter;
    FDataSet = dataSet;
    FGateway = gateway;
    FKeyField = settings.KeyField;
    // On a fresh dialog the search text is empty, so this sets the base filter alone. Without a
    // base filter, a filter already on the data set is left as it is here.
    if (!FBaseFilter.isEmpty())
        SeachBySource();
    cbKeyField->clear();
    cbKeyField->addItems(FDisplayFields + FExtraFields + QStringList{AllFields});
    cbKeyField->setCurrentIndex(0);
    FSelectedKey = Variant::Null();
    // Reset before the list below is refilled. Refilling inserts rows rather than moving them, so
    // it does not mark the order as changed.
    FOrderChanged = false;
    BuildGridColumns(FDisplayFields, FExtraFields);
    // Attached before LocateKey, so that a cursor move made there is reported to ReadCurrentKey
    // and the key found becomes the selected one.
    AttachDataSet();
    LocateKey(key);
    lbTabOrder->clear();
    lbTabOrder->addItems(FDisplayFields);
}

// Decides whether the advanced page is offered and which person types it lists. "ALL" keeps the
// list as it is, which on a new dialog is the four types from the constructor. "CUSTOMER; VENDOR;"
// gives two entries, because parts are trimmed and empty ones dropped; a single type disables the
// list, as there is nothing to choose.
void TfrmCBUniversalLookup::SetPersonTypes(const QString& personTypes)
{
    FPersonTypes = personTypes.trimmed();
    pgComboSeach->setTabVisible(pgComboSeach->indexOf(tbSourceItem), !FPersonTypes.isEmpty());
    if (FPersonTypes.isEmpty())
        return;
    if (FPersonTypes.compare(QStringLiteral("ALL"), Qt::CaseInsensitive) != 0) {
        QStringList parts;
        for (const QString& part : FPersonTypes.split(QLatin1Char(';')))
            if (!part.trimmed().isEmpty())
                parts << part.trimmed();
        cbPersonType->clear();
        cbPersonType->addItems(parts);
        cbPersonType->setEnabled(parts.size() != 1);
    }
    cbPersonType->setCurrentIndex(0);
}

// Gives the code the gateway procedures are called with: the first letter in upper case, except
// that P becomes O. CUSTOMER gives C, PAYEE gives O. The result is empty when there are no person
// types or none is chosen.
QString TfrmCBUniversalLookup::PersonTypeCode() const
{
    if (FPersonTypes.isEmpty() || cbPersonType->currentText().isEmpty())
        return QString();
    const QChar first = cbPersonType->currentText().at(0).toUpper();
    return first == QLatin1Char('P') ? QStringLiteral("O") : QString(first);
}

QString TfrmCBUniversalLookup::FieldCondition(const QString& field, const QString& text) const
{
    // A name the data set does not have is treated as text, so it still yields a LIKE condition.
    const lw::db::Field* found = FDataSet ? FDataSet->FindField(field) : nullptr;
    return LookupFieldCondition(found ? found->Type() : lw::db::FieldType::String, field, text);
}

// Joins one condition per listed field with OR. Fields that cannot take the text are left out:
// "12" on QTY (Integer) and NAME gives QTY = 12 OR NAME LIKE '*12*', while "abc" gives the NAME
// part alone.
QString TfrmCBUniversalLookup::AllFieldsCondition(const QString& text) const
{
    QStringList conditions;
    for (int i = 0; i < cbKeyField->count(); ++i) {
        if (cbKeyField->itemText(i) == AllFields)
            continue;
        const QString condition = FieldCondition(cbKeyField->itemText(i), text);
        if (!condition.isEmpty())
            conditions << condition;
    }
    return conditions.join(QStringLiteral(" OR "));
}

// Combines the base filter with the typed text and applies the result to the caller's data set.
// With the base filter ACTIVE = 1 and "ann" typed for NAME, the filter is ACTIVE = 1 AND NAME LIKE
// '*ann*'.
void TfrmCBUniversalLookup::SeachBySource()
{
    if (!FDataSet)
        return;
    // Drops the key of the earlier row; the scroll listener reads a new one when the cursor move
    // is reported.
    FSelectedKey = Variant::Null();
    const QString text = edtKey->text();
    QString filter = FBaseFilter;
    if (!text.isEmpty()) {
        const bool all = cbKeyField->currentText() == AllFields;
        QString condition = all ? AllFieldsCondition(text) : FieldCondition(cbKeyField->currentText(), text);
        // AND binds before OR: without the parentheses rows outside the base filter would match.
        if (all && !condition.isEmpty() && !FBaseFilter.isEmpty())
            condition = QLatin1Char('(') + condition + QLatin1Char(')');
        // With no text, or a text the field's type cannot take, the filter stays the base filter.
        if (!condition.isEmpty())
            filter = FBaseFilter.isEmpty() ? condition : FBaseFilter + QStringLiteral(" AND ") + condition;
    }
    // Brings the rows forward in case the field order page was showing.
    pc->setCurrentWidget(tsSearch);
    FDataSet->SetFilter(filter);
    SyncGridRow(grdSourceResult, FDataSet);
}

// Lays out the result grid for the given field order. Setup calls it with the original order and
// SetOrderChanged with the one in the list, so the grid's columns follow the user's arrangement.
void TfrmCBUniversalLookup::BuildGridColumns(const QStringList& displayFields, const QStringList& extraFields)
{
    // The grid is taken off the data set while its columns are replaced and put back afterwards.
    grdSourceResult->SetDataSet(nullptr);
    QStringList lines;
    for (const QString& name : displayFields + extraFields) {
        const lw::db::Field* field = FDataSet ? FDataSet->FindField(name) : nullptr;
        const int width = field ? DisplayWidth(field->Def()) : 20;
        // A column line is the field name, the width and the caption, separated by TABs; the name
        // serves as the caption too. A field the data set lacks gets a width of 20.
        lines << name + QLatin1Char('\t') + QString::number(width) + QLatin1Char('\t') + name;
    }
    grdSourceResult->SetColumnLines(lines);
    grdSourceResult->SetDataSet(FDataSet);
    ReadCurrentKey();
    SyncGridRow(grdSourceResult, FDataSet);
}

// Runs as the scroll listener of the caller's data set and is also called directly when the grid
// is rebuilt or the standard page returns. It overwrites the shared FSelectedKey, so the page read
// last decides the answer.
void TfrmCBUniversalLookup::ReadCurrentKey()
{
    if (!FDataSet)
        return;
    FSelectedKey = FKeyField.isEmpty() ? Variant::Null() : FDataSet->FieldByName(FKeyField).Value();
    if (!FPersonTypeField.isEmpty()) {
        const Variant personType = FDataSet->FieldByName(FPersonTypeField).Value();
        // A row without a person type leaves the one read before in place.
        if (!personType.IsEmptyOrNull())
            FSelectedPersonType = personType.ToString();
    }
    SyncGridRow(grdSourceResult, FDataSet);
}

// The advanced page's counterpart of ReadCurrentKey: the key comes from the ID column of the
// source item, not from FKeyField, and goes into the same FSelectedKey.
void TfrmCBUniversalLookup::ReadSourceItemKey()
{
    if (!FSourceItems)
        return;
    FSelectedKey = FSourceItems->FieldByName(QStringLiteral("ID")).Value();
    if (!FPersonTypeField.isEmpty()) {
        const Variant personType = FSourceItems->FieldByName(QStringLiteral("PERSON_TYPE")).Value();
        if (!personType.IsEmptyOrNull())
            FSelectedPersonType = personType.ToString();
    }
    SyncGridRow(grdSourceItemResult, FSourceItems.get());
}

// Moves the data set's cursor to the key the caller passed. An unassigned key leaves the cursor
// alone, whereas a Null key is still looked up. When a person type field is set, one key may occur
// under several types, so both fields must match: with ID and TYPE the search runs on "ID;TYPE"
// with a pair of values.
void TfrmCBUniversalLookup::LocateKey(const Variant& key)
{
    if (!FDataSet || key.IsUnassigned() || FKeyField.isEmpty())
        return;
    if (FPersonTypeField.isEmpty())
        FDataSet->Locate(FKeyField, key, lw::db::LocateOption::CaseInsensitive);
    else
        FDataSet->Locate(FKeyField + QLatin1Char(';') + FPersonTypeField, Variant(QVector<Variant>{key, Variant(FPersonType)}),
                         lw::db::LocateOption::CaseInsensitive);
}

// Reads the list widget rather than a stored copy, so the order can still be asked for after the
// dialog has closed.
QStringList TfrmCBUniversalLookup::GetFieldOrder() const
{
    QStringList order;
    for (int i = 0; i < lbTabOrder->count(); ++i)
        order << lbTabOrder->item(i)->text();
    return order;
}

void TfrmCBUniversalLookup::MoveField(int distance)
{
    const int row = lbTabOrder->currentRow();
    const int target = row + distance;
    // The row is checked on its own because, with nothing selected, row -1 plus 1 would give the
    // valid target 0.
    if (row < 0 || target < 0 || target >= lbTabOrder->count())
        return;
    // takeItem hands over ownership of the item and insertItem gives it back to the list, so
    // nothing may return between the two.
    QListWidgetItem* item = lbTabOrder->takeItem(row);
    lbTabOrder->insertItem(target, item);
    lbTabOrder->setCurrentRow(target);
    SetOrderChanged();
}

void TfrmCBUniversalLookup::SetOrderChanged()
{
    const QStringList order = GetFieldOrder();
    // Compared with the order given to Setup, so moving a field down and up again counts as
    // unchanged.
    FOrderChanged = order != FDisplayFields;
    BuildGridColumns(order, FExtraFields);
}

bool TfrmCBUniversalLookup::AdvancedActive() const
{
    return pgComboSeach->currentWidget() == tbSourceItem;
}

// Keeps the shared key in step with the visible page. Going back to the standard page reads the
// key of its current row again, because FSelectedKey may still hold that of a source item.
void TfrmCBUniversalLookup::PageChanged()
{
    if (!AdvancedActive()) {
        if (FDataSet && FDataSet->RecordCount() > 0)
            ReadCurrentKey();
        return;
    }
    if (!FAdvancedPrepared) {
        FAdvancedPrepared = true;
        // The types come first, since LoadSourceItems asks for the items of the type chosen here.
        LoadSourceItemTypes();
        grdSourceItemResult->SetColumnLines({QStringLiteral("SOURCE_NUMBER\t10\tSource Number\tF"), QStringLiteral("ID\t12\tPerson ID"),
                                             QStringLiteral("NAME\t28\tPerson Name"), QStringLiteral("DESCRIPTION\t29\tDescription")});
        LoadSourceItems();
    } else if (FSourceItems && FSourceItems->RecordCount() > 0) {
        ReadSourceItemKey();
    }
}

// Refills the type list for the chosen person type. Without a gateway or a result the list stays
// empty, and LoadSourceItems then either returns early or passes an empty type.
void TfrmCBUniversalLookup::LoadSourceItemTypes()
{
    FSourceItemTypes.reset();
    cbSourceItemType->clear();
    if (!FGateway)
        return;
    Variant result;
    FGateway->OpenProc(FSourceItemTypes, QStringLiteral("ae_br_person_source_item_types"), QStringLiteral("PersonType"),
                       {PersonTypeCode()}, result);
    if (!FSourceItemTypes)
        return;
    // Both references are taken once and read the row the cursor is on, so their values change as
    // the loop advances.
    const lw::db::Field& document = FSourceItemTypes->FieldByName(QStringLiteral("DOCUMENT"));
    const lw::db::Field& type = FSourceItemTypes->FieldByName(QStringLiteral("TYPE"));
    int chosen = 0;
    int row = 0;
    // Adds one entry per row in record order, which lets LoadSourceItems use the list index as a
    // row index.
    for (FSourceItemTypes->First(); !FSourceItemTypes->Eof(); FSourceItemTypes->Next(), ++row) {
        cbSourceItemType->addItem(document.AsString());
        if (type.AsString() == QLatin1String(lw::codes::InvoiceSource))
            chosen = row;
    }
    // The invoice type is preselected when present, otherwise the first row; an empty list has no
    // selection.
    cbSourceItemType->setCurrentIndex(cbSourceItemType->count() > 0 ? chosen : -1);
}

// Takes down the source items in order: the listener first, then the grid, then the record set, so
// that the grid is not left pointing to a destroyed set.
void TfrmCBUniversalLookup::FreeSourceItems()
{
    if (FSourceItems && FSourceScrollListener)
        FSourceItems->RemoveScrollListener(FSourceScrollListener);
    FSourceScrollListener = 0;
    grdSourceItemResult->SetDataSet(nullptr);
    FSourceItems.reset();
}

void TfrmCBUniversalLookup::LoadSourceItems()
{
    FreeSourceItems();
    if (!FGateway || !FSourceItemTypes)
        return;
    const int index = cbSourceItemType->currentIndex();
    const lw::db::Field* typeField = FSourceItemTypes->FindField(QStringLiteral("TYPE"));
    // Reads the code of the chosen row directly, without moving the cursor of the types.
    const QString type = index >= 0 && typeField ? FSourceItemTypes->VisibleValue(index, typeField->Index()).ToString() : QString();
    Variant result;
    FGateway->OpenProc(FSourceItems, QStringLiteral("ae_br_person_source_items"), QStringLiteral("PersonType; SourceType"),
                       {PersonTypeCode(), type}, result);
    if (!FSourceItems)
        return;
    grdSourceItemResult->SetDataSet(FSourceItems.get());
    // Registered on the new set, because the listener of the former one went away in
    // FreeSourceItems.
    FSourceScrollListener = FSourceItems->AddScrollListener([this]() { ReadSourceItemKey(); });
    // The first row's key is read at once, so that OK has an answer without a further move. With
    // no rows, the key of an earlier row is cleared.
    if (FSourceItems->RecordCount() > 0) {
        FSourceItems->First();
        ReadSourceItemKey();
    } else {
        FSelectedKey = Variant::Null();
    }
}

// With fromButton the loaded rows are only filtered anew; otherwise they are fetched again first,
// as the person or source type may have changed.
void TfrmCBUniversalLookup::SeachBySourceItem(bool fromButton)
{
    if (!fromButton)
        LoadSourceItems();
    if (!FSourceItems)
        return;
    const QString text = edtKey->text();
    // An empty text lifts the filter. The number is compared as text whatever its real type, so
    // "12" also finds 3125.
    FSourceItems->SetFilter(text.isEmpty() ? QString()
                                           : LookupFieldCondition(lw::db::FieldType::String, QStringLiteral("SOURCE_NUMBER"), text));
    SyncGridRow(grdSourceItemResult, FSourceItems.get());
    grdSourceItemResult->viewport()->update();
}

void TfrmCBUniversalLookup::SearchActivePage()
{
    if (AdvancedActive())
        SeachBySourceItem(false);
    else
        SeachBySource();
}

// Moves the grid's selection to the record set's cursor. It does nothing for an empty set or for a
// grid that shows another one, as happens while BuildGridColumns has the grid detached.
void TfrmCBUniversalLookup::SyncGridRow(lw::ui::DataGrid* grid, lw::db::RecordSet* dataSet)
{
    if (!dataSet || grid->DataSet() != dataSet || dataSet->RecordCount() == 0)
        return;
    // RecNo counts from 1 and model rows from 0, so record 3 is row 2.
    const QModelIndex current = grid->model()->index(dataSet->RecNo() - 1, 0);
    // Acting only on a different row keeps repeated calls from the scroll listener from setting
    // the same one again.
    if (current.isValid() && current.row() != grid->currentIndex().row())
        grid->setCurrentIndex(current);
}

// Builds the text in the order the user arranged. Names the data set lacks are skipped, but an
// empty value keeps its place: Ann, no value and Boston give "Ann, , Boston".
QString TfrmCBUniversalLookup::CurrentRowText() const
{
    if (!FDataSet || FDataSet->RecordCount() == 0)
        return QString();
    QStringList parts;
    for (const QString& name : GetFieldOrder())
        if (const lw::db::Field* field = FDataSet->FindField(name))
            parts << field->AsString().trimmed();
    return parts.join(QStringLiteral(", "));
}

// The id check keeps a second listener off the set, since both Setup and showEvent call this. The
// listener captures this dialog, so DetachDataSet must run before the dialog goes away.
void TfrmCBUniversalLookup::AttachDataSet()
{
    if (FDataSet && !FScrollListener)
        FScrollListener = FDataSet->AddScrollListener([this]() { ReadCurrentKey(); });
}

// Gives the caller's data set back with its filter switched off and frees the advanced page's
// sets. A nonzero listener id marks the data set as attached, so repeated calls leave it alone.
void TfrmCBUniversalLookup::DetachDataSet()
{
    if (FDataSet && FScrollListener) {
        // The listener goes first: switching the filter off moves the cursor.
        FDataSet->RemoveScrollListener(FScrollListener);
        FScrollListener = 0;
        grdSourceResult->SetDataSet(nullptr);
        FDataSet->SetFiltered(false);
    }
    FreeSourceItems();
    FSourceItemTypes.reset();
}

// Accepting and rejecting both end here, so the data set is released either way before the modal
// call returns.
void TfrmCBUniversalLookup::done(int result)
{
    if (result == QDialog::Accepted) {
        const bool sourceItem = AdvancedActive() && FSourceItems && FSourceItems->RecordCount() > 0;
        // Must be read before DetachDataSet, which frees the source items and moves the cursor.
        // The key needs no such step, as FSelectedKey already holds its value.
        FSelectedText = sourceItem ? FSourceItems->FieldByName(QStringLiteral("NAME")).AsString().trimmed() : CurrentRowText();
    }
    DetachDataSet();
    QDialog::done(result);
}

void TfrmCBUniversalLookup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    AttachDataSet();
    SyncGridRow(grdSourceResult, FDataSet);
}

// Enter in a grid accepts only when the active page has rows; otherwise the dialog stays open.
void TfrmCBUniversalLookup::PressOK()
{
    const bool rows = AdvancedActive() ? FSourceItems && FSourceItems->RecordCount() > 0 : FDataSet && FDataSet->RecordCount() > 0;
    if (rows)
        accept();
}

bool TfrmCBUniversalLookup::eventFilter(QObject* watched, QEvent* event)
{
    if (IsEnter(event)) {
        if (watched == edtKey) {
            SearchActivePage();
            // Returning true stops the key here, so neither the watched widget nor the dialog
            // handles it as well.
            return true;
        }
        if (watched == grdSourceResult || watched == grdSourceItemResult) {
            PressOK();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void RegisterControlsWindows()
{
    // Makes the dialog available under the name SelectLookupKeys asks for. The factory returns a
    // bare pointer, and the caller takes charge of deleting it.
    lw::controls::WindowFactoryRegistry::RegisterForm(QString::fromLatin1(LookupKeysDialogClass), [](lw::controls::WindowArgs args) {
        return new TfrmCBUniversalLookup(args.Owner);
    });
}
