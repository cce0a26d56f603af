/*
 * Gives list cells their look while the view asks for each cell's options: a background by row
 * parity and a text style by status. The colours are resolved when LoadColors runs, the user's
 * tree before the shared one, and kept in the delegate, so painting reads no settings. The status
 * is asked of the provider at paint time, from the row's record if it can answer and from the
 * row's object otherwise.
 */
#include "shell/lists/ObjectListRowDelegate.h"

#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/core/EzPropertyValue.h"
#include "objmodel/lists/ObjectListProvider.h"
#include "objmodel/settings/SettingKey.h"
#include "objmodel/settings/SettingValue.h"
#include "platform/ui/widgets/TemplateColor.h"

#include <QApplication>
#include <QPalette>

namespace {

// The value as a colour number; nullopt when the tree, the key or the value is missing or empty.
std::optional<quint32> StoredColor(TSettingKey* root, const QString& name)
{
    if (!root)
        return std::nullopt;
    TSettingKey* key = root->GetKey(QStringLiteral("Colors"));
    if (!key)
        return std::nullopt;
    const QString text = key->GetValue(name)->GetAsString().trimmed();
    bool ok = false;
    // Empty or non-numeric text fails this conversion and counts as missing, so the caller goes on
    // to its next source.
    const qlonglong value = text.toLongLong(&ok);
    return ok ? std::optional<quint32>(quint32(value)) : std::nullopt;
}

}  // namespace

TObjectListRowDelegate::TObjectListRowDelegate(TObjectListProvider* provider, lw::ui::OwnerDataView* view)
    : lw::ui::OwnerDataDelegate(view), FProvider(provider)
{
    if (provider)
        provider->AddViewFields({QStringLiteral("Status")});   // see initStyleOption
    // Without trees both colours take their defaults, so rows can be painted before any settings
    // are read.
    LoadColors(nullptr, nullptr);
}

void TObjectListRowDelegate::LoadColors(TSettingKey* user, TSettingKey* shared)
{
    const auto color = [&](const QString& name, quint32 fallback) {
        std::optional<quint32> value = StoredColor(user, name);
        if (!value)
            value = StoredColor(shared, name);
        return lw::ui::TemplateColor(value.value_or(fallback));
    };
    FColor1 = color(QStringLiteral("Color 1"), DefaultColor1);
    FColor2 = color(QStringLiteral("Color 2"), DefaultColor2);
}

QStyleOptionViewItem TObjectListRowDelegate::StyleOption(const QStyleOptionViewItem& base, const QModelIndex& index) const
{
    QStyleOptionViewItem option = base;
    initStyleOption(&option, index);
    return option;
}

void TObjectListRowDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    option->backgroundBrush = index.row() % 2 == 0 ? FColor1 : FColor2;
    const QString statusName = QStringLiteral("Status");
    bool active = false;
    // The row's record answers when it can: painting makes no object.
    if (const Variant* peeked = FProvider ? FProvider->PeekRowValue(index.row(), statusName) : nullptr) {
        active = peeked->Equals(Variant(1));
    } else {
        // Reached only when the record gives no value. A row without an object keeps its
        // background and the standard text style, because its status is unknown.
        auto* object = FProvider ? FProvider->RowObject(index.row()) : nullptr;
        if (!object)
            return;
        TEzPropertyValue* status = object->GetPropertyByName(statusName);
        active = status && status->GetValue().Equals(Variant(1));
    }
    const QPalette& palette = option->palette;
    if (active) {
        option->palette.setColor(QPalette::Text, palette.color(QPalette::Active, QPalette::WindowText));
    } else {
        option->palette.setColor(QPalette::Text, palette.color(QPalette::Disabled, QPalette::Text));
        option->font.setStrikeOut(true);
    }
}
