#include "documents/elements/DocumentDecorator.h"

#include "documents/elements/DecorativeElements.h"
#include "documents/model/Document.h"
#include "documents/model/DocumentDetail.h"
#include "documents/elements/DocumentDetailsDecorativeElement.h"
#include "documents/model/DocumentExpressionProperty.h"
#include "documents/elements/DocumentFooter.h"
#include "documents/elements/DocumentHeader.h"
#include "documents/model/DocumentObjectProperty.h"
#include "documents/model/DocumentSimpleProperty.h"
#include "documents/elements/DocumentStaticTextElement.h"
#include "documents/elements/DocumentValidatorElement.h"
#include "platform/ui/widgets/AnchorLayout.h"

namespace {

template <class T>
std::unique_ptr<TDecorativeElement> Make(TDocumentDecorator* decorator, TDecorativeElement* parent,
                                         TDocumentElement* element)
{
    std::unique_ptr<TDecorativeElement> made = std::make_unique<T>(decorator, parent, element);
    made->CreateControls();
    return made;
}

// The decorative element for an element's class (the later test wins); nil for none.
std::unique_ptr<TDecorativeElement> MakeFor(TDocumentDecorator* decorator, TDecorativeElement* parent,
                                            TDocumentElement* element)
{
    if (dynamic_cast<TDocumentObjectProperty*>(element))
        return Make<TObjectDecorativeElement>(decorator, parent, element);   // shown even when invisible
    if (!element->Visible())
        return nullptr;
    if (dynamic_cast<TDocumentExpressionProperty*>(element))
        return Make<TTextDecorativeElement>(decorator, parent, element);
    if (auto* simple = dynamic_cast<TDocumentSimpleProperty*>(element)) {
        const QString& type = simple->SimpleType();
        if (type == QLatin1String("String"))
            return Make<TTextDecorativeElement>(decorator, parent, element);
        if (type == QLatin1String("Money"))
            return Make<TCurrencyDecorativeElement>(decorator, parent, element);
        if (type == QLatin1String("Integer"))
            return Make<TSpinDecorativeElement>(decorator, parent, element);
        if (type == QLatin1String("Date"))
            return Make<TDateDecorativeElement>(decorator, parent, element);
        return nullptr;
    }
    if (dynamic_cast<TDocumentStaticTextElement*>(element))
        return Make<TStaticTextDecorativeElement>(decorator, parent, element);
    if (dynamic_cast<TDocumentDetail*>(element))
        return Make<TDocumentDetailsDecorativeElement>(decorator, parent, element);
    if (dynamic_cast<TDocumentFooter*>(element))
        return Make<TFooterDecorativeElement>(decorator, parent, element);
    if (dynamic_cast<TDocumentValidatorElement*>(element))
        return Make<TValidatorDecorativeElement>(decorator, parent, element);
    if (dynamic_cast<TDocumentHeader*>(element))
        return Make<THeaderDecorativeElement>(decorator, parent, element);
    return nullptr;
}

}  // namespace

TDocumentDecorator::TDocumentDecorator(QWidget* panel, TEZDataProvider* provider) : FPanel(panel), FProvider(provider)
{
}

TDocumentDecorator::~TDocumentDecorator()
{
    Clear();
}

void TDocumentDecorator::Decorate(TDocument* document)
{
    FDocument = document;
    Build();
    AlignAll();
}

void TDocumentDecorator::Build()
{
    Clear();
    DecorateElement(FDocument->Header(), nullptr);
    for (int i = 0; i < FDocument->DetailCount(); ++i)
        DecorateElement(FDocument->GetDetail(i), nullptr);
    DecorateElement(FDocument->Footer(), nullptr);
}

TDecorativeElement* TDocumentDecorator::DecorateElement(TDocumentElement* element, TDecorativeElement* parent)
{
    std::unique_ptr<TDecorativeElement> made = MakeFor(this, parent, element);
    if (!made)
        return nullptr;
    TDecorativeElement* shown = made.get();
    if (parent)
        parent->AddChild(std::move(made));
    else
        FSections.push_back(std::move(made));
    for (int i = 0; i < element->SubElementCount(); ++i)
        DecorateElement(element->GetSubElement(i), shown);
    shown->Realign();
    return shown;
}

void TDocumentDecorator::AlignAll()
{
    for (const auto& section : FSections)
        section->AlignAll();
    if (FPanel)
        lw::ui::AnchorLayout::Of(FPanel)->Apply();
}

void TDocumentDecorator::DisplayAll()
{
    for (size_t i = 0; i < FSections.size(); ++i) {
        FSections[i]->DisplayValue();
        FSections[i]->SetEnabled(!FReadOnly);
    }
}

void TDocumentDecorator::StoreAll()
{
    for (size_t i = 0; i < FSections.size(); ++i)
        FSections[i]->StoreValue();
}

void TDocumentDecorator::SetReadOnly(bool flag)
{
    FReadOnly = flag;
    for (const auto& section : FSections)
        section->SetEnabled(!flag);
}

void TDocumentDecorator::Clear()
{
    // A focused editor reports focus-out while it is deleted: nothing may listen by then.
    for (const auto& section : FSections)
        section->Unhook();
    for (const auto& section : FSections)
        delete section->PlacedWidget();
    while (!FSections.empty())
        FSections.pop_back();
}

TDecorativeElement* TDocumentDecorator::Find(const TDocumentElement* element) const
{
    for (const auto& section : FSections)
        if (TDecorativeElement* found = section->Find(element))
            return found;
    return nullptr;
}
