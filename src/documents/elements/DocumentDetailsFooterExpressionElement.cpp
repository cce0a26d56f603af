/*
 * Writes one element's value as text into one panel of a footer bar; the panel's index is checked
 * once, at construction.
 */
#include "documents/elements/DocumentDetailsFooterExpressionElement.h"

#include "documents/model/DocumentExpressionProperty.h"
#include "objmodel/core/EzPropertyValue.h"
#include "platform/core/Exception.h"
#include "platform/ui/grids/FooterBar.h"

TDocumentDetailsFooterExpressionElement::TDocumentDetailsFooterExpressionElement(
    TDocumentDecorator* decorator, TDecorativeElement* parent, TDocumentElement* element, lw::ui::FooterBar* footer,
    int panel)
    : TDecorativeElement(decorator, parent, element), FFooter(footer), FPanel(panel)
{
    if (panel < 0 || panel >= footer->PanelCount()) {
        element->RemoveView(this);   // the destructor does not run for a throwing constructor
        throw lw::Exception(QStringLiteral("List index out of bounds (%1)").arg(panel));
    }
}

void TDocumentDetailsFooterExpressionElement::ShowValue()
{
    TEzPropertyValue* value = Element()->GetValue();
    // Nothing is written while the element has no value or once the bar is destroyed, when the
    // QPointer turns null by itself.
    if (!value || !FFooter)
        return;
    // An expression element supplies its own display text; any other element shows its value's
    // plain string.
    auto* expression = dynamic_cast<TDocumentExpressionProperty*>(Element());
    FFooter->SetPanelText(FPanel, expression ? expression->ShownText() : value->GetAsString());
}
