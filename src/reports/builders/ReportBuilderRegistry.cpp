/*
 * Keeps three tables from class name to factory function, for panels, control builders and
 * container builders, and fills them in RegisterReportWindows, which also adds the report windows
 * to the shared window-factory registry. A lookup returns a copy of the factory, or an empty
 * function for an unknown name, so a caller has to test it before calling. Registration must come
 * before the lookups that depend on it. The tables have no lock, so both belong on one thread.
 */
#include "reports/builders/ReportBuilderRegistry.h"

#include "controls/manager/WindowFactoryRegistry.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "platform/core/Exception.h"
#include "reports/builders/ReportContainerBuilder.h"
#include "reports/builders/ReportControlBuilder.h"
#include "reports/windows/ReportForm.h"
#include "reports/windows/ReportFrame.h"
#include "reports/windows/ReportFrameContainer.h"
#include "reports/windows/frmAgingSummary.h"
#include "reports/filters/frmCheckNumberEnter.h"
#include "reports/windows/frmCheckRegister.h"
#include "reports/windows/frmMTLedger.h"

#include <QHash>
#include <map>

namespace {

// A local static is built on first use, so the table exists even if a static initializer elsewhere
// registers into it before main.
QHash<QString, TReportBuilderRegistry::PanelFactory>& Panels()
{
    static QHash<QString, TReportBuilderRegistry::PanelFactory> factories;
    return factories;
}

// Ordered, so the names list reads alphabetically.
std::map<QString, TReportBuilderRegistry::ControlBuilderFactory>& ControlBuilders()
{
    static std::map<QString, TReportBuilderRegistry::ControlBuilderFactory> factories;
    return factories;
}

QHash<QString, TReportBuilderRegistry::ContainerBuilderFactory>& ContainerBuilders()
{
    static QHash<QString, TReportBuilderRegistry::ContainerBuilderFactory> factories;
    return factories;
}

// The base class of the family, made by name: every step does nothing and asking
// it for the panel raises, as a class that does not provide it must.
class TAbstractReportControlBuilder : public TReportControlBuilder {
public:
    // When the director runs this builder, the earlier steps pass and this raise at the last one
    // becomes a shown error and a null panel.
    IReportControl* GetReportControl() override { throw lw::Exception(QStringLiteral("Abstract Error")); }
};

// Builder needs a constructor taking the panel and the parameters, and must derive from
// IReportControlBuilder so that its unique_ptr converts to the factory's return type. The name is
// passed separately because the language offers no portable class name at run time.
template <class Builder>
void RegisterFrameBuilder(const char* name)
{
    TReportBuilderRegistry::RegisterControlBuilder(
        QString::fromLatin1(name), [](TReportFrame* panel, std::shared_ptr<IReportParameters> parameters) {
            // The lambda captures nothing and moves only its own copy of the pointer, so one
            // registered factory can make many builders.
            return std::make_unique<Builder>(panel, std::move(parameters));
        });
}

}  // namespace

void TReportBuilderRegistry::RegisterPanel(const QString& className, PanelFactory factory)
{
    // QHash::insert replaces the value of an existing key, so the last registration of a name
    // wins.
    Panels().insert(className, std::move(factory));
}

void TReportBuilderRegistry::RegisterControlBuilder(const QString& className, ControlBuilderFactory factory)
{
    // Assignment through the index also replaces an earlier factory of that name, as in the other
    // two tables.
    ControlBuilders()[className] = std::move(factory);
}

void TReportBuilderRegistry::RegisterContainerBuilder(const QString& className, ContainerBuilderFactory factory)
{
    ContainerBuilders().insert(className, std::move(factory));
}

TReportBuilderRegistry::PanelFactory TReportBuilderRegistry::Panel(const QString& className)
{
    // QHash::value gives a default-built, thus empty, function for a missing name and adds no
    // entry.
    return Panels().value(className);
}

TReportBuilderRegistry::ControlBuilderFactory TReportBuilderRegistry::ControlBuilder(const QString& className)
{
    const auto it = ControlBuilders().find(className);
    // Looked up with find because indexing the map would insert an empty factory for an unknown
    // name, and ControlBuilderNames would then list it.
    return it == ControlBuilders().end() ? ControlBuilderFactory() : it->second;
}

TReportBuilderRegistry::ContainerBuilderFactory TReportBuilderRegistry::ContainerBuilder(const QString& className)
{
    return ContainerBuilders().value(className);
}

QStringList TReportBuilderRegistry::ControlBuilderNames()
{
    QStringList names;
    // QString compares by character code, so the order is case-sensitive: a name with "B" at some
    // place comes before one with "a" there.
    for (const auto& [name, factory] : ControlBuilders())
        names << name;
    return names;
}

// Registering creates no widget: the lambdas run only when a window, panel or builder is asked
// for. Each string is a lookup key, so renaming a class here must not change its string unless the
// names that refer to it change as well.
void RegisterReportWindows()
{
    using lw::controls::WindowFactoryRegistry;
    WindowFactoryRegistry::RegisterWindow(QStringLiteral("TReportForm"), [](QWidget* owner) { return new TReportForm(owner); });
    WindowFactoryRegistry::RegisterWindow(QStringLiteral("TReportFrameContainer"),
                                          [](QWidget* owner) { return new TReportFrameContainer(owner); });

    // Both flags are given, so this class is offered as a window of its own and as a page.
    WindowFactoryRegistry::RegisterWindow(
        QStringLiteral("TfrmCheckRegister"), [](QWidget* owner) { return new TfrmCheckRegister(owner); },
        WindowFactoryRegistry::AsWindow | WindowFactoryRegistry::AsPage);
    WindowFactoryRegistry::RegisterWindow(
        QStringLiteral("TfrmARAgingSummary"), [](QWidget* owner) { return new TfrmARAgingSummary(owner); },
        WindowFactoryRegistry::AsWindow | WindowFactoryRegistry::AsPage);
    // Goes in through RegisterPage, without the AsWindow flag that the aging summary above passes.
    WindowFactoryRegistry::RegisterPage(QStringLiteral("TfrmAPAgingSummary"), [](QWidget* owner) { return new TfrmAPAgingSummary(owner); });
    WindowFactoryRegistry::RegisterWindow(
        QStringLiteral("TfrmMTLedger"), [](QWidget* owner) { return new TfrmMTLedger(owner); },
        WindowFactoryRegistry::AsWindow | WindowFactoryRegistry::AsPage);
    // The print settings ask for one check at a time; the table of checks stays theirs.
    WindowFactoryRegistry::RegisterForm(QStringLiteral("TfrmCheckNumberEnter"), [](lw::controls::WindowArgs args) {
        // The ID is handed to the form as text, whatever type it arrived in.
        return new TfrmCheckNumberEnter(args.Owner, args.ID.ToString(), args.Mode, nullptr, args.List1, args.List2);
    });

    // The control builders below take a TReportFrame, so this one panel class can serve them.
    TReportBuilderRegistry::RegisterPanel(QStringLiteral("TReportFrame"), [](QWidget* owner) { return new TReportFrame(owner); });
    // The builder receives a plain QWidget and finds out by a cast whether it is a TReportForm;
    // with another widget its place and show steps do nothing.
    TReportBuilderRegistry::RegisterContainerBuilder(QStringLiteral("TReportFormContainerBuilder"), [](QWidget* container) {
        return std::make_unique<TReportFormContainerBuilder>(container);
    });

    // Registered by hand because this class takes neither panel nor parameters; both arguments are
    // ignored.
    TReportBuilderRegistry::RegisterControlBuilder(
        QStringLiteral("TReportControlBuilder"),
        [](TReportFrame*, std::shared_ptr<IReportParameters>) { return std::make_unique<TAbstractReportControlBuilder>(); });
    // The compiler does not compare the string with the template argument. A misspelt name shows
    // up only at lookup, as an empty factory, so keep the two identical, case included.
    RegisterFrameBuilder<TReportFrameControlBuilder>("TReportFrameControlBuilder");
    RegisterFrameBuilder<TReportSortableControlBuilder>("TReportSortableControlBuilder");
    RegisterFrameBuilder<TReportSingleControlBuilder>("TReportSingleControlBuilder");
    RegisterFrameBuilder<TReportDateToControlBuilder>("TReportDateToControlBuilder");
    RegisterFrameBuilder<TReportDateToSingleControlBuilder>("TReportDateToSingleControlBuilder");
    RegisterFrameBuilder<TReportPostedControlBuilder>("TReportPostedControlBuilder");
    RegisterFrameBuilder<TReportDatesControlBuilder>("TReportDatesControlBuilder");
    RegisterFrameBuilder<TReportDatesPostedControlBuilder>("TReportDatesPostedControlBuilder");
    RegisterFrameBuilder<TReportCustomerSOAControlBuilder>("TReportCustomerSOAControlBuilder");
    RegisterFrameBuilder<TReportAccountReportControlBuilder>("TReportAccountReportControlBuilder");
    RegisterFrameBuilder<TReportDatesVendorsControlBuilder>("TReportDatesVendorsControlBuilder");
    RegisterFrameBuilder<TReportChecksControlBuilder>("TReportChecksControlBuilder");
    RegisterFrameBuilder<TReportCheckRegisterControlBuilder>("TReportCheckRegisterControlBuilder");
    RegisterFrameBuilder<TReportDepositsControlBuilder>("TReportDepositsControlBuilder");
    RegisterFrameBuilder<TReportDateToSalesPersonsControlBuilder>("TReportDateToSalesPersonsControlBuilder");
    RegisterFrameBuilder<TReportDateToCustomersControlBuilder>("TReportDateToCustomersControlBuilder");
    RegisterFrameBuilder<TReportCreditLimitControlBuilder>("TReportCreditLimitControlBuilder");
    RegisterFrameBuilder<TReportDateToVendorsControlBuilder>("TReportDateToVendorsControlBuilder");
    RegisterFrameBuilder<TReportDateToPayeesControlBuilder>("TReportDateToPayeesControlBuilder");
    RegisterFrameBuilder<TReportPOControlBuilder>("TReportPOControlBuilder");
    RegisterFrameBuilder<TReportSOControlBuilder>("TReportSOControlBuilder");
    RegisterFrameBuilder<TReportInvoiceControlBuilder>("TReportInvoiceControlBuilder");
    RegisterFrameBuilder<TReportReceiptControlBuilder>("TReportReceiptControlBuilder");
    RegisterFrameBuilder<TReportReturnPOControlBuilder>("TReportReturnPOControlBuilder");
    RegisterFrameBuilder<TReportReturnPOReceiptControlBuilder>("TReportReturnPOReceiptControlBuilder");
    RegisterFrameBuilder<TReportReturnSOControlBuilder>("TReportReturnSOControlBuilder");
    RegisterFrameBuilder<TReportCreditMemoControlBuilder>("TReportCreditMemoControlBuilder");
    // A new control builder can be made by name only after it gets a line in this list; the order
    // of the lines does not matter, since the map sorts them.
    RegisterFrameBuilder<TReportReceiptPaymentControlBuilder>("TReportReceiptPaymentControlBuilder");
}
