#pragma once

#include "documents/elements/DecorativeElement.h"

#include "platform/ui/grids/FooterBar.h"

// One total under a details grid: shows its element's value in the footer
// bar's panel of the same position as the column it totals.
class TDocumentDetailsFooterExpressionElement : public TDecorativeElement {
public:
    // Raises "List index out of bounds (%d)" when the bar has no panel index.
    TDocumentDetailsFooterExpressionElement(TDocumentDecorator* decorator, TDecorativeElement* parent,
                                            TDocumentElement* element, lw::ui::FooterBar* footer, int panel);
    bool IsWindowed() const override { return false; }
    int PanelIndex() const { return FPanel; }

protected:
    void ShowValue() override;

private:
    QPointer<lw::ui::FooterBar> FFooter;
    int FPanel;
};
