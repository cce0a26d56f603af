#pragma once

#include <QColor>
#include "platform/ui/grids/OwnerDataView.h"

class TObjectListProvider;
class TSettingKey;

// Paints the rows of an object list: even rows in "Color 1", odd rows in "Color 2",
// and the text of an object whose "Status" is not 1 grey and struck out.
class TObjectListRowDelegate : public lw::ui::OwnerDataDelegate {
    Q_OBJECT
public:
    static constexpr quint32 DefaultColor1 = 16772829;   // red 221, green 238, blue 255
    static constexpr quint32 DefaultColor2 = 14548479;   // red 255, green 253, blue 221

    TObjectListRowDelegate(TObjectListProvider* provider, lw::ui::OwnerDataView* view);

    // Reads "Color 1" and "Color 2" of the "Colors" key: the user's value, else the
    // shared one, else the default (either tree may be nullptr).
    void LoadColors(TSettingKey* user, TSettingKey* shared);
    const QColor& Color1() const { return FColor1; }
    const QColor& Color2() const { return FColor2; }

    // The options a cell is painted with.
    QStyleOptionViewItem StyleOption(const QStyleOptionViewItem& base, const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    TObjectListProvider* FProvider;
    QColor FColor1;
    QColor FColor2;
};
