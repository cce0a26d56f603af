// The application manager's window state, numbering and dates.
#include "shell/manage/Manage.h"
#include "shell/manage/GeneratorReload.h"

#include "controls/manager/IStateControls.h"
#include "controls/manager/ManageUtils.h"
#include "engine/operations/AEDataProvider.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/settings/EzRegistry.h"
#include "objmodel/settings/SettingKey.h"
#include "objmodel/settings/SettingValue.h"
#include "platform/core/Exception.h"
#include "platform/ui/app/MainWindowRegistry.h"
#include "platform/ui/app/MessageBox.h"

#include <QDate>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegularExpression>

namespace {

// Keeps window placement, grid columns and combo fields per user in a registry reached through the
// data provider, and serves document numbers and fiscal dates per company. Saving and restoring
// mirror each other: both build the same key from the window's object name and use the same value
// names and separators, so a change to one side needs the same change to the other. Number
// generators live under the current company's key, where reading a number and advancing it are
// separate calls. The fiscal year methods first ask whether the company uses fiscal years at all.
const QString CurrentUser = QStringLiteral("HKEY_CURRENT_USER");
// Separates the parts of a stored grid column. RestoreGridLayout rejects a layout holding a value
// without it.
const QString Delimiter = QStringLiteral(";;");

// The MDI area of the main window, when it has one.
QMdiArea* MainMdiArea()
{
    auto* main = qobject_cast<QMainWindow*>(lw::ui::MainWindowRegistry::MainWindow());
    return main ? main->findChild<QMdiArea*>() : nullptr;
}

// The window frame that carries a document window's placement.
QWidget* Frame(QWidget* form)
{
    // Inside an MDI area the sub window is what the user moves and sizes, so geometry and state
    // are taken from it and not from the form within.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget()))
        return sub;
    return form;
}

bool IsDocumentWindow(QWidget* form)
{
    return qobject_cast<QMdiSubWindow*>(form->parentWidget()) != nullptr;
}

// These numbers are stored in the registry and read back by ApplyState: 0 normal, 1 minimized, 2
// maximized. Minimized is tested first, so a frame that is both counts as minimized.
int StateOf(QWidget* frame)
{
    if (frame->isMinimized())
        return 1;
    if (frame->isMaximized())
        return 2;
    return 0;
}

// Maximizing adds one flag and keeps the others, while any number other than 1 or 2 clears both
// flags and gives a normal window.
void ApplyState(QWidget* frame, int state)
{
    if (state == 1)
        frame->showMinimized();
    else if (state == 2)
        frame->setWindowState(frame->windowState() | Qt::WindowMaximized);
    else
        frame->setWindowState(frame->windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
}

// A column entry is tab-separated with the field name first. An entry without a tab is returned
// whole.
QString FieldOf(const QString& entry)
{
    return entry.section(QLatin1Char('\t'), 0, 0);
}

}  // namespace

void TManage::RestoreFormState(QWidget* form)
{
    if (!form || !FDataProvider)
        return;
    try {
        TEzRegistry registry(FDataProvider.get());
        registry.SetRootKey(CurrentUser);
        QWidget* frame = Frame(form);
        // Opened without creating it: a window never saved keeps its designed placement, but its
        // grids and combos are still restored below.
        if (registry.OpenKey(WindowsKey + form->objectName(), false)) {
            // Starts from the current rectangle, so a value missing in the registry leaves that
            // side as designed.
            QRect geometry = frame->geometry();
            auto apply = [&](const char* name, auto setter) {
                if (registry.ValueExists(QLatin1String(name))) {
                    Variant value;
                    registry.ReadValue(QLatin1String(name), value);
                    setter(value.ToInt());
                }
            };
            // Moving comes before sizing: moveLeft and moveTop keep the size, setWidth and
            // setHeight keep the top left corner. A 300 wide frame with Left 50 and Width 400
            // first spans 50 to 349, then 50 to 449.
            apply("Left", [&](int v) { geometry.moveLeft(v); });
            apply("Top", [&](int v) { geometry.moveTop(v); });
            apply("Width", [&](int v) { geometry.setWidth(v); });
            apply("Height", [&](int v) { geometry.setHeight(v); });
            frame->setGeometry(geometry);
            if (registry.ValueExists(QStringLiteral("State"))) {
                Variant state;
                registry.ReadValue(QStringLiteral("State"), state);
                // A document window takes its stored state only when it is at most the sole one in
                // the MDI area, or when the first one created is minimized. Otherwise it keeps the
                // state it opened with. Windows outside an MDI area take theirs unconditionally.
                bool applies = true;
                if (IsDocumentWindow(form)) {
                    QMdiArea* area = MainMdiArea();
                    const auto windows = area ? area->subWindowList(QMdiArea::CreationOrder) : QList<QMdiSubWindow*>();
                    applies = windows.size() <= 1 || windows.first()->isMinimized();
                }
                if (applies)
                    ApplyState(frame, state.ToInt());
            }
        }
        // Grids open a registry object of their own, while combos reuse this one and move it to
        // another key. The window's own values must therefore be read before this loop.
        for (QObject* child : form->findChildren<QObject*>()) {
            if (auto* grid = dynamic_cast<IStateGrid*>(child))
                RestoreGridLayout(*grid, form);
            else if (auto* combo = dynamic_cast<IStateComboFields*>(child))
                RestoreComboFields(registry, *combo,
                                   WindowsKey + form->objectName() + QLatin1Char('\\') + form->windowTitle()
                                       + QLatin1Char('\\') + combo->ComboName());
        }
    } catch (const std::exception&) {
        // A window opens with its designed state when its stored one cannot be read.
    }
}

// Writes what RestoreFormState reads. An exception ends the saving quietly, so whatever comes
// after the failing step keeps its earlier stored value.
void TManage::SaveFormState(QWidget* form)
{
    if (!form || !FDataProvider)
        return;
    try {
        TEzRegistry registry(FDataProvider.get());
        registry.SetRootKey(CurrentUser);
        registry.OpenKey(WindowsKey + form->objectName(), true);
        QWidget* frame = Frame(form);
        const int state = StateOf(frame);
        // A minimized or maximized frame stores only its state. The last normal rectangle stays in
        // the registry, ready for when the window is normal again.
        if (state != 0) {
            registry.WriteValue(QStringLiteral("State"), state);
        } else {
            const QRect g = frame->geometry();
            registry.WriteValue(QStringLiteral("Left"), g.left());
            registry.WriteValue(QStringLiteral("Top"), g.top());
            registry.WriteValue(QStringLiteral("Width"), g.width());
            registry.WriteValue(QStringLiteral("Height"), g.height());
            registry.WriteValue(QStringLiteral("State"), 0);
        }
        for (QObject* child : form->findChildren<QObject*>()) {
            if (auto* grid = dynamic_cast<IStateGrid*>(child))
                SaveGridLayout(*grid, form);
            else if (auto* combo = dynamic_cast<IStateComboFields*>(child); combo && combo->DisplayFieldsChanged())
                SaveComboFields(registry, *combo,
                                WindowsKey + form->objectName() + QLatin1Char('\\') + form->windowTitle()
                                    + QLatin1Char('\\') + combo->ComboName());
        }
    } catch (const std::exception&) {
        // The state is kept as far as it was written.
    }
}

// Stores one value per column, named by a two-digit position and the field. The entry "Qty", "10",
// "Quantity", "T" at index 3 becomes the value "03Qty" with the text "10;;Quantity;;T". An entry
// with fewer than four parts gets the flag "F".
void TManage::SaveGridLayout(IStateGrid& grid, QWidget* form)
{
    TEzRegistry registry(FDataProvider.get());
    registry.SetRootKey(CurrentUser);
    const QString key = WindowsKey + form->objectName() + QLatin1Char('\\') + grid.GridName();
    const QStringList columns = grid.Columns();
    // The old key goes first because the position is part of the value name: a column moved from 3
    // to 5 would otherwise stay behind as "03Qty" beside "05Qty". A grid that reports no columns
    // keeps its stored layout.
    if (!columns.isEmpty())
        registry.DeleteKey(key);
    registry.OpenKey(key, true);
    for (int i = 0; i < columns.size(); ++i) {
        const QStringList parts = columns[i].split(QLatin1Char('\t'));
        // The prefix is exactly two characters for positions 0 to 99, and RestoreGridLayout cuts
        // off exactly two.
        const QString name = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')) + parts.value(0);
        const QString flag = parts.size() >= 4 ? parts[3] : QStringLiteral("F");
        registry.WriteValue(name, parts.value(1) + Delimiter + parts.value(2) + Delimiter + flag);
    }
}

void TManage::RestoreGridLayout(IStateGrid& grid, QWidget* form)
{
    // Set before the stored layout is looked at, so it also holds for a grid that has none.
    grid.SetTabMovesCells(false);
    TEzRegistry registry(FDataProvider.get());
    registry.SetRootKey(CurrentUser);
    registry.OpenKey(WindowsKey + form->objectName() + QLatin1Char('\\') + grid.GridName(), true);
    const QStringList designed = grid.DesignedColumns();
    QStringList names;
    registry.GetValueNames(names);
    // Nothing stored yet: the grid keeps the columns it was designed with.
    if (names.isEmpty())
        return;
    QStringList columns;
    for (const QString& name : names) {
        Variant value;
        registry.ReadValue(name, value);
        const QString text = value.ToString();
        // One value without the separator discards the whole stored layout, not just that column.
        // The grid then gets its designed columns, or an empty list when it uses field objects.
        if (!text.contains(Delimiter)) {
            lw::ui::MessageBox::Show(QStringLiteral("Warning"), QStringLiteral("Key Delimiter Not Found"), mtWarning, mbOK);
            grid.ApplyColumns(grid.UsesFieldObjects() ? QStringList() : designed);
            return;
        }
        // Undoes SaveGridLayout: "03Qty" loses its position and each ";;" becomes a tab, which
        // gives back "Qty", "10", "Quantity", "T". The columns follow the order in which the
        // registry returned the names.
        columns << name.mid(2) + QLatin1Char('\t') + QString(text).replace(Delimiter, QStringLiteral("\t"));
    }
    // A field added to the design after the user's layout was stored would never appear, so
    // designed columns missing from the layout are appended at its end. Names are compared without
    // regard to case.
    if (grid.CheckForNewFields()) {
        for (const QString& entry : designed) {
            const QString field = FieldOf(entry);
            const bool known = std::any_of(columns.cbegin(), columns.cend(), [&](const QString& restored) {
                return FieldOf(restored).compare(field, Qt::CaseInsensitive) == 0;
            });
            if (!known)
                columns << entry;
        }
    }
    grid.ApplyColumns(columns);
}

// Only the stored texts are handed to the combo; the value names are mere numbers. Errors are
// shown here and go no further, so one unreadable combo does not stop RestoreFormState from
// restoring the remaining controls.
void TManage::RestoreComboFields(TEzRegistry& registry, IStateComboFields& combo, const QString& key)
{
    if (key.isEmpty())
        return;
    try {
        registry.SetRootKey(CurrentUser);
        if (registry.KeyExists(key) && registry.OpenKey(key, true)) {
            QStringList names;
            registry.GetValueNames(names);
            for (const QString& name : names) {
                Variant value;
                registry.ReadValue(name, value);
                combo.AddRegistryField(value.ToString());
            }
        }
    } catch (const std::exception& e) {
        lw::ui::MessageBox::Show(QStringLiteral("Error"), lw::ExceptionMessage(e), mtError, mbOK);
    }
}

void TManage::SaveComboFields(TEzRegistry& registry, IStateComboFields& combo, const QString& key)
{
    if (key.isEmpty())
        return;
    try {
        registry.SetRootKey(CurrentUser);
        // The key is rebuilt from nothing. With five fields stored and three now chosen, the
        // values "4" and "5" would otherwise survive and come back on the next restore.
        if (registry.KeyExists(key))
            registry.DeleteKey(key);
        registry.OpenKey(key, true);
        const QStringList fields = combo.DisplayFields();
        for (int i = 0; i < fields.size(); ++i)
            registry.WriteValue(QString::number(i + 1), fields[i]);
    } catch (const std::exception& e) {
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), lw::ExceptionMessage(e), mtWarning, mbOK);
    }
}

// Without a provider, a key, a value, or with a null one, the answer is false. The path puts its
// own backslash after WindowsKey, as SetStayOpen does, so the two must change together.
bool TManage::GetStayOpen(const QString& windowName)
{
    if (!FDataProvider)
        return false;
    TEzRegistry registry(FDataProvider.get());
    registry.SetRootKey(CurrentUser);
    if (!registry.OpenKey(WindowsKey + QLatin1Char('\\') + windowName, false)
        || !registry.ValueExists(QStringLiteral("StayOpen")))
        return false;
    Variant value;
    registry.ReadValue(QStringLiteral("StayOpen"), value);
    return !value.IsEmptyOrNull() && value.ToBool();
}

bool TManage::SetStayOpen(const QString& windowName, bool stayOpen)
{
    TEzRegistry registry(FDataProvider.get());
    registry.SetRootKey(CurrentUser);
    registry.OpenKey(WindowsKey + QLatin1Char('\\') + windowName, true);
    registry.WriteValue(QStringLiteral("StayOpen"), stayOpen);
    // Hands back the flag it was given; nothing is read back from the registry.
    return stayOpen;
}

QString TManage::CompanyName()
{
    TEzAggregableObject* company = FCurrentEmployee
        ? FCurrentEmployee->GetPropertyByName(QStringLiteral("Company"))->GetAsObject()
        : nullptr;
    // Throws instead of returning an empty name, so CompanyKey cannot build a path that lacks its
    // company part.
    if (!company)
        throw lw::Exception(QStringLiteral("No current company."));
    return company->GetPropertyByName(QStringLiteral("Name"))->GetAsString();
}

QString TManage::CompanyKey()
{
    return InstallKey + QStringLiteral("\\Settings\\Companies\\") + CompanyName();
}

// Generators are read from the database every time, so a number another user took
// since is never handed out from a stale copy.
Variant TManage::FindGenerator(TEzRegistry& registry, const QString& className, QString* path)
{
    // On success the registry object stays open on the generator's key, and NextNumber relies on
    // this to read its values. The result is that key's ID, which IncrementGenerator passes to the
    // database, and path is written only on a match.
    registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
    const QString generators = CompanyKey() + QStringLiteral("\\Generators");
    if (!registry.OpenKey(generators, false))
        return Variant::Null();
    QStringList keys;
    registry.GetKeyNames(keys);
    for (const QString& key : keys) {
        const QString keyPath = generators + QLatin1Char('\\') + key;
        if (!registry.OpenKey(keyPath, false))
            continue;
        Variant name;
        registry.ReadValue(QStringLiteral("ClassName"), name);
        // The first key whose class name matches exactly wins. Keys that cannot be opened or carry
        // no class name are passed over.
        if (!name.IsEmptyOrNull() && name.ToString() == className) {
            if (path)
                *path = keyPath;
            return registry.CurrentKey();
        }
    }
    return Variant::Null();
}

// Only reads the number; IncrementGenerator is what advances it. Without a generator the number is
// 0 and the text empty, while a generator with no value yet gives -1 and its mask applied to empty
// digits.
void TManage::NextNumber(const QString& className, int& number, QString& text)
{
    TEzRegistry registry(FDataProvider.get());
    if (FindGenerator(registry, className, nullptr).IsNull()) {
        number = 0;
        text.clear();
        return;
    }
    Variant value;
    Variant mask;
    registry.ReadValue(QStringLiteral("Value"), value);
    registry.ReadValue(QStringLiteral("Mask"), mask);
    const QString digits = value.IsEmptyOrNull() ? QString() : value.ToString().trimmed();
    if (digits.isEmpty()) {
        number = -1;
    } else {
        bool ok = false;
        // The mask gets the stored digits, not the parsed number: "0042" gives the number 42 but
        // keeps its zeros for the mask. Text that is no number, or one beyond the int range such
        // as "3000000000", throws.
        number = digits.toInt(&ok);
        if (!ok)
            throw lw::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(digits));
    }
    ApplyMask(digits, mask.IsEmptyOrNull() ? QString() : mask.ToString(), text);
}

void TManage::IncrementGenerator(const QString& className)
{
    TEzRegistry registry(FDataProvider.get());
    QString path;
    const Variant keyId = FindGenerator(registry, className, &path);
    if (keyId.IsNull())
        return;
    // One statement in the database: two users saving at once both count.
    Variant result;
    FDataProvider->ExecProc(QStringLiteral("ae_rg_RegIncrementValue"), QStringLiteral("KeyID;Name"),
                            {keyId, QStringLiteral("Value")}, result);
    // The settings tree reads the generator again, once the transaction that
    // advanced it ends (a rollback takes the new value back).
    lw::db::Connection& connection = FDataProvider->Connection();
    // Outside a transaction the new value already stands, so the settings tree can read it at
    // once.
    if (!connection.InTransaction()) {
        ReloadSharedKey(path);
        return;
    }
    // The pending reload is tied to one connection. If the provider has since moved to another,
    // the old object is dropped and a new one made, and further increments on the same connection
    // add their paths to it.
    if (FGeneratorReload && &FGeneratorReload->Connection() != &connection)
        ResetGeneratorReload();
    if (!FGeneratorReload)
        FGeneratorReload = std::make_unique<TGeneratorReload>(*this, connection);
    FGeneratorReload->Add(path);
}

void TManage::ResetGeneratorReload()
{
    if (!FGeneratorReload)
        return;
    // The listener is removed before it is destroyed, so the connection keeps no pointer to a
    // freed object. A connection the provider no longer uses is left alone.
    if (FDataProvider && &FDataProvider->Connection() == &FGeneratorReload->Connection())
        FDataProvider->Connection().RemoveListener(FGeneratorReload.get());
    FGeneratorReload.reset();
}

void TManage::ReloadSharedKey(const QString& path)
{
    if (!FSharedSettings)
        return;
    // Cuts off the root's path and the backslash after it, so the path must lie below that root.
    // With the root "A\B", the path "A\B\Generators\3" leaves "Generators\3", which is then walked
    // key by key. A part not found ends the walk with nothing loaded.
    const QString relative = path.mid(FSharedSettings->FullPath().size() + 1);
    TSettingKey* key = FSharedSettings.get();
    for (const QString& part : relative.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        key = key ? key->GetKey(part) : nullptr;
    if (key)
        key->Load();
}

// The leading colons pick the free function of the same name; without them the method would call
// itself.
void TManage::ApplyMask(const QString& digits, const QString& mask, QString& text)
{
    ::ApplyMask(digits, mask, text);
}

bool TManage::IsValidDate(lw::TDateTime date)
{
    TEzAggregableObject* company = FCurrentEmployee
        ? FCurrentEmployee->GetPropertyByName(QStringLiteral("Company"))->GetAsObject()
        : nullptr;
    if (!company)
        throw lw::Exception(QStringLiteral("No current company."));
    const Variant answer = company->CallMethod(QStringLiteral("IsValidDateForFiscalYears"), QStringLiteral("DateToCheck"),
                                               {Variant::FromDate(date)})->GetValue();
    // Only a definite 0 refuses the date, and the user is told here. A null or empty answer lets
    // the date pass.
    if (!answer.IsEmptyOrNull() && answer.Equals(Variant(0))) {
        lw::ui::MessageBox::Show(QStringLiteral("Unavailable Date"),
                                 QStringLiteral("Selected Date doesn't belong to Open Periods of Active Year."), mtWarning, mbOK);
        return false;
    }
    return true;
}

// A company that never set "Used in system" does not use fiscal years.
bool TManage::FiscalYearsUsed()
{
    TEzRegistry registry(FDataProvider.get());
    registry.SetRootKey(QStringLiteral("HKEY_SERVER"));
    if (!registry.OpenKey(CompanyKey() + QStringLiteral("\\Fiscal Years"), false))
        return false;
    Variant used;
    registry.ReadValue(QStringLiteral("Used in system"), used);
    // An empty string also counts as never set and is not left to the boolean conversion.
    if (used.IsEmptyOrNull() || (used.Type() == lw::VarType::String && used.ToString().isEmpty()))
        return false;
    return used.ToBool();
}

lw::TDateTime TManage::FiscalYearStart()
{
    // When fiscal years are not used, this method gives 0 and FiscalYearEnd gives 2954815.99999,
    // so the two still form a usable range.
    if (!FiscalYearsUsed())
        return 0;
    return ActiveFiscalYearDates().first.ToDate();
}

lw::TDateTime TManage::FiscalYearEnd()
{
    if (!FiscalYearsUsed())
        return 2958465.99999 - 3650;
    return ActiveFiscalYearDates().second.ToDate();
}

// The callers ask FiscalYearsUsed first, which throws without a current company, so the employee
// and company are present here. The dates arrive as output parameters on the provider, not as the
// method's result, and must be read before the provider runs anything else.
std::pair<Variant, Variant> TManage::ActiveFiscalYearDates()
{
    TEzAggregableObject* company = FCurrentEmployee->GetPropertyByName(QStringLiteral("Company"))->GetAsObject();
    company->CallMethod(QStringLiteral("GetDatesForActiveFiscalYear"), QString(), {});
    return {FDataProvider->GetOutputParam(QStringLiteral("start_date")),
            FDataProvider->GetOutputParam(QStringLiteral("end_date"))};
}

// The two dates are written only when both exist; on false the caller's variables stay as they
// were. An employee without a company still raises the exception from CompanyName.
bool TManage::ActiveFiscalYear(lw::TDateTime& start, lw::TDateTime& end)
{
    if (!FDataProvider || !FCurrentEmployee || !FiscalYearsUsed())
        return false;
    const auto [first, last] = ActiveFiscalYearDates();
    if (first.IsEmptyOrNull() || last.IsEmptyOrNull())
        return false;
    start = first.ToDate();
    end = last.ToDate();
    return true;
}

bool TManage::VariantIsTrue(const Variant& value)
{
    if (value.Type() == lw::VarType::Boolean)
        return value.ToBool();
    if (!value.IsNumeric())
        return false;
    // Among numbers only -1 is true, so 1 is false here, including the byte 1 that BoolToVariant
    // writes.
    return value.ToInt64() == -1;
}

void TManage::StrToVariant(const QString& text, Variant& value)
{
    // Empty text becomes Null, so a blank input and a missing value cannot be told apart
    // afterwards.
    value = text.isEmpty() ? Variant::Null() : Variant(text);
}

void TManage::BoolToVariant(bool flag, Variant& value)
{
    value = Variant::FromByte(flag ? 1 : 0);
}

bool TManage::IsValidEMail(const QString& text)
{
    return ::IsValidEMail(text);
}

int TManage::PeriodDayCount(const QString& code, QStringList* list)
{
    return ::PeriodDayCount(code, list);
}
