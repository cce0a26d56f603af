/*
 * Answers what a list may do with an object, going by the class name of its row. The document test
 * feeds the deletion rule, which also looks at the employee logged in.
 */
#include "shell/manage/ListEditProperties.h"

#include "controls/manager/IManage.h"
#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/core/EzPropertyPath.h"
#include "objmodel/core/EzPropertyValue.h"

#include <QString>

namespace {

const char* const DocumentClasses[] = {"CDEPO",       "CDESO",         "CDEInvoice",  "CDEPOReceipt",
                                       "CDEReturnPO", "CDEReturnPOReceipt", "CDEReturnSO", "CDECreditMemo"};

// Empty for a null object or one without a row, so GetObjectKind then answers 1 instead of
// failing.
QString ClassOf(TEzAggregableObject* object)
{
    return object && object->Row() ? object->Row()->ClassName() : QString();
}

}  // namespace

int TListEditProperties::GetObjectKind(TEzAggregableObject* object)
{
    const QString className = ClassOf(object);
    if (className == QLatin1String("CAEAccount"))
        return 3;
    for (const char* document : DocumentClasses)
        if (className == QLatin1String(document))
            return 2;
    return 1;
}

bool TListEditProperties::CanDelete(TEzAggregableObject* object)
{
    if (!object)
        return false;
    if (ClassOf(object) == QLatin1String("CDEEmployee")) {
        const Variant id = object->GetObjectID();
        // With no manager or nobody logged in, only the employee ID 1 is held back here.
        TEzAggregableObject* current = Manage() ? Manage()->CurrentEmployee() : nullptr;
        if (current && id.Equals(current->GetObjectID()))
            return false;
        return !id.Equals(Variant(1));
    }
    if (GetObjectKind(object) == 2) {
        TEzPropertyValue* status = GetPropertyByPath(object, QStringLiteral("Document.DocStatusID"));
        // A document whose path leads to no status property may be deleted; only a status found to
        // be 2 blocks it.
        return !(status && status->GetValue().Equals(Variant(2)));
    }
    return true;
}

bool TListEditProperties::CanEdit(TEzAggregableObject*)
{
    return true;
}

bool TListEditProperties::IsDocument(TEzAggregableObject* object)
{
    return GetObjectKind(object) == 2;
}
