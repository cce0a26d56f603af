/*
 * Turns the elements of a details section into the columns of a list and leads from a column back
 * to its element. BuildDefinition resets the earlier definition first, so it can run again for
 * another section. ColumnProperty relies on the column having been built there.
 */
#include "documents/model/DocumentDetailsDefinition.h"

#include "documents/model/DocumentDetail.h"
#include "documents/model/DocumentExpressionProperty.h"

void TDocumentDetailsDefinition::BuildDefinition(TDocumentDetail* section)
{
    SetAggregationInfos({});
    Columns().clear();
    SetClassName(QString());
    SetFormCaption(QString());
    SetClassDescription(QString());
    SetChildLinkName(QString());
    SetSelfLinkFieldName(QString());
    for (int i = 0; i < section->SubElementCount(); ++i) {
        auto* element = section->GetSubElement(i);
        // Hidden elements take no column, so column and element numbers can differ: with elements
        // 0 to 2 and element 1 hidden, column 1 shows element 2. The cast below relies on the
        // IsPropertyElement test.
        if (!element->IsPropertyElement() || !element->Visible())
            continue;
        auto* property = static_cast<TDocumentProperty*>(element);
        TObjectListColumn* column = AddColumn();
        column->SetCaption(property->Caption());
        column->SetDocumentProperty(property);
        column->SetWidth(property->Layout().Width);
        column->SetAutoSize(property->Layout().AutoSize);
        column->SetSorted(false);
        column->SetDescending(true);
        // An expression column carries the expression's text where the others carry a property
        // name.
        if (auto* expression = dynamic_cast<TDocumentExpressionProperty*>(property)) {
            column->SetIsExpression(true);
            column->SetCalculated(true);
            column->SetObjectProperty(expression->ExpressionString());
        } else {
            column->SetIsExpression(false);
            column->SetCalculated(false);
            column->SetObjectProperty(property->PropertyName());
        }
    }
}

TDocumentProperty* TDocumentDetailsDefinition::ColumnProperty(int index) const
{
    return static_cast<TDocumentProperty*>(GetColumn(index)->DocumentProperty());
}
