#pragma once

#include <QComboBox>
#include <functional>

namespace lw::ui {

// A flat combo box whose drop-down can be replaced: with a drop-down handler
// set, opening the box calls the handler (which shows its own window) instead
// of the item list; the box stays "dropped down" until SetDroppedDown(false).
class FlatComboBox : public QComboBox {
    Q_OBJECT
public:
    using DropDownHandler = std::function<void()>;

    explicit FlatComboBox(QWidget* parent = nullptr);

    void SetDropDownHandler(DropDownHandler handler) { FDropDown = std::move(handler); }
    bool DroppedDown() const { return FDroppedDown; }
    void SetDroppedDown(bool value);

    void showPopup() override;
    void hidePopup() override;

private:
    DropDownHandler FDropDown;
    bool FDroppedDown = false;
};

}  // namespace lw::ui
