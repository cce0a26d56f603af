// The item editor's frame protocol, the quantity-on-hand text and the frame registry.
#include "masterdata/lists/ObjectEditFrame.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "platform/core/Format.h"

#include <QHash>

namespace {

// Accepts nullptr and answers nullptr for a missing property or an empty collection, so lookups
// can be chained without a check at each step.
TEzAggregableObject* First(TEzAggregableObject* object, const QString& collection)
{
    if (!object)
        return nullptr;
    TEzPropertyValue* property = object->GetPropertyByName(collection);
    TEzAggregableObjectCollection* items = property ? property->GetAsCollection() : nullptr;
    return items && items->GetCount() > 0 ? items->GetItem(0) : nullptr;
}

// The static lives inside the function so that it exists at first use, even when a frame registers
// itself during static initialisation of another source file.
QHash<QString, TFrameFactory>& Factories()
{
    static QHash<QString, TFrameFactory> factories;
    return factories;
}

}  // namespace

TObjectEditFRame::TObjectEditFRame(QWidget* owner, TEzAggregableObject* object, IItemWindow* window)
    : QFrame(owner), FEditableObject(object), FWindow(window)
{
    // A child hidden explicitly stays hidden when its parent is shown, so the frame appears only
    // once it is shown itself.
    hide();
}

void TObjectEditFRame::Broadcast(const QString& name, const QString& text)
{
    // The parameters are local: whatever a receiver writes into them is dropped. Without a window
    // nothing is sent.
    TMessageParams params{text, QString(), QString()};
    if (FWindow)
        FWindow->Broadcast(name, params);
}

void TObjectEditFRame::GetQtyOnHandText(TMessageParams& params)
{
    // Cleared first, so an object without a measurable item leaves an empty text, not the previous
    // one.
    params.Text1.clear();
    TEzAggregableObject* measurable = First(FEditableObject, QStringLiteral("$CDEMeasurableItem"));
    if (!measurable)
        return;
    TEzAggregableObject* inventory = First(measurable, QStringLiteral("$CDEInventoryItem"));
    TEzAggregableObject* branch = First(inventory, QStringLiteral("$CDEBranchInventoryItem"));
    TEzAggregableObject* relation = inventory ? inventory->Linked("StockUomRelation") : nullptr;
    TEzAggregableObject* stock = relation ? relation->Linked("Uom") : nullptr;
    TEzAggregableObject* smallest = measurable->Linked("Uom");
    // A stock unit without an id falls back to the smallest unit; the codes are then equal and the
    // text shows one quantity.
    if (stock && stock->GetObjectID().IsEmptyOrNull())
        stock = smallest;
    const auto code = [](TEzAggregableObject* uom) {
        return uom ? uom->GetPropertyByName(QStringLiteral("Code"))->GetAsString() : QStringLiteral("??");
    };
    const Variant ratio = relation ? relation->GetPropertyByName(QStringLiteral("Ratio"))->GetValue() : Variant();
    int qty = 0;
    if (branch) {
        const Variant answer = branch->CallMethod(QStringLiteral("GetQtyOnHand"), QStringLiteral("QtyOnHand"), {0})->GetValue();
        // The conversion cuts off fractions: 7.9 counts as 7.
        qty = answer.IsEmptyOrNull() ? 0 : int(answer.ToDouble());
    }
    params.Text1 = QtyOnHandText(qty, UomRatio(ratio), code(stock), code(smallest));
}

QString QtyOnHandText(int qty, int ratio, const QString& stockCode, const QString& smallestCode)
{
    if (stockCode == smallestCode)
        return QStringLiteral("%1 %2").arg(qty).arg(smallestCode);
    const int r = UomRatio(ratio);
    const int rest = qty % r;
    // 29 at ratio 12 gives "2 BOX, 5 EA" for the codes BOX and EA. The remainder takes the sign of
    // qty in C++, so a negative one is shown as 0.
    return QStringLiteral("%1 %2, %3 %4").arg(qty / r).arg(stockCode).arg(rest < 0 ? 0 : rest).arg(smallestCode);
}

int UomRatio(const Variant& ratio)
{
    // A stored ratio of 0 or none would divide by zero.
    const int r = ratio.IsEmptyOrNull() ? 1 : ratio.ToInt();
    return r < 1 ? 1 : r;
}

namespace FrameRegistry {

void Register(const QString& name, TFrameFactory factory)
{
    // Registering a name again replaces its earlier factory.
    Factories().insert(name, std::move(factory));
}

bool Contains(const QString& name)
{
    return Factories().contains(name);
}

TObjectEditFRame* Create(const QString& name, QWidget* owner, TEzAggregableObject* object, IItemWindow* window)
{
    const auto it = Factories().constFind(name);
    // An unknown name gives nullptr, which the caller must check.
    return it == Factories().constEnd() ? nullptr : (*it)(owner, object, window);
}

}  // namespace FrameRegistry
