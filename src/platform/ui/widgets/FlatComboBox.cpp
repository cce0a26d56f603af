/*
 * Tracks the dropped-down state of a combo box and routes its opening to a handler when one is
 * set.
 */
#include "platform/ui/widgets/FlatComboBox.h"

namespace lw::ui {

FlatComboBox::FlatComboBox(QWidget* parent) : QComboBox(parent)
{
    setFrame(false);
}

void FlatComboBox::SetDroppedDown(bool value)
{
    // Only Qt's own list is closed here; a handler closes its own window.
    if (!value && FDroppedDown && !FDropDown)
        QComboBox::hidePopup();
    FDroppedDown = value;
}

void FlatComboBox::showPopup()
{
    FDroppedDown = true;
    if (FDropDown) {
        FDropDown();
        return;
    }
    QComboBox::showPopup();
}

void FlatComboBox::hidePopup()
{
    FDroppedDown = false;
    if (!FDropDown)
        QComboBox::hidePopup();
}

}  // namespace lw::ui
