#include "masterdata/items/frmItem.h"

#include "masterdata/company/CustFields.h"

#include "controls/manager/IManage.h"
#include "objmodel/dom/DOMEntity.h"
#include "objmodel/dom/DOMEntitySet.h"
#include "objmodel/dom/DOMObject.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/collections/EzObjectDebugInfoBuilder.h"
#include "platform/core/Exception.h"
#include "platform/core/ProgramInfo.h"
#include "platform/ui/app/MessageBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QString Text(const TDOMEntity& entity, const char* name)
{
    return entity.GetValue(QString::fromLatin1(name)).ToString();
}

}  // namespace

TfrmItem::TfrmItem(QWidget* owner, int mode) : QDialog(owner), FMode(mode)
{
    setObjectName(QStringLiteral("frmItem"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* typeGroup = new QGroupBox(QStringLiteral("T&ype"), this);
    auto* typeLayout = new QHBoxLayout(typeGroup);
    cbType = new QComboBox(typeGroup);
    cbType->setObjectName(QStringLiteral("cbType"));
    cbType->setMinimumWidth(220);
    typeLayout->addWidget(cbType);
    top->addWidget(typeGroup);
    cbActive = new QCheckBox(QStringLiteral("&Active"), this);
    cbActive->setObjectName(QStringLiteral("cbActive"));
    top->addWidget(cbActive);
    top->addStretch();
    QntityLabel = new QLabel(QStringLiteral("Quantity on Hand:"), this);
    QntityLabel->setObjectName(QStringLiteral("QntityLabel"));
    edtCnty = new QLineEdit(this);
    edtCnty->setObjectName(QStringLiteral("edtCnty"));
    edtCnty->setReadOnly(true);
    edtCnty->setFocusPolicy(Qt::ClickFocus);
    top->addWidget(QntityLabel);
    top->addWidget(edtCnty);
    layout->addLayout(top);
    // Kept on the form, never shown.
    auto* convert = new QGroupBox(QStringLiteral("Convert To Branch"), this);
    convert->setObjectName(QStringLiteral("gbConvertToBranch"));
    convert->hide();

    pcItem = new QTabWidget(this);
    pcItem->setObjectName(QStringLiteral("pcItem"));
    tsItem = new QWidget;
    tsItem->setObjectName(QStringLiteral("tsItem"));
    FFramesLayout = new QVBoxLayout(tsItem);
    FFramesLayout->setContentsMargins(0, 0, 0, 0);
    FFramesLayout->setSpacing(0);
    FFramesLayout->addStretch();
    // The frames of a big item type are taller than a small screen: they scroll, the
    // buttons stay in reach.
    sbItem = new QScrollArea;
    sbItem->setObjectName(QStringLiteral("sbItem"));
    sbItem->setFrameShape(QFrame::NoFrame);
    sbItem->setWidgetResizable(true);
    sbItem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sbItem->setWidget(tsItem);
    pcItem->addTab(sbItem, QStringLiteral("Item Information"));
    ts2 = new QWidget;
    ts2->setObjectName(QStringLiteral("ts2"));
    new QVBoxLayout(ts2);
    pcItem->addTab(ts2, QStringLiteral("Custom Fields"));
    layout->addWidget(pcItem);

    auto* buttons = new QDialogButtonBox(this);
    btnOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 400);
}

TfrmItem::~TfrmItem()
{
    // Frames and custom fields hold the item: they go before it.
    FreeFrames();
    delete FCustomFields;
}

std::unique_ptr<TfrmItem> TfrmItem::CreateForObject(QWidget* owner, int mode, TEzAggregableObject* row)
{
    std::unique_ptr<TfrmItem> window(new TfrmItem(owner, mode));
    window->pcItem->setCurrentIndex(0);
    window->QntityLabel->hide();
    window->edtCnty->hide();
    window->LoadDefinitions();
    TEZDataProvider* provider = Manage()->DataProvider();
    window->FItem = TEzAggregableObject::Create(provider, QStringLiteral("CDEItem"));
    window->NewCustomFields();
    if (row && !row->GetObjectID().IsEmptyOrNull()) {
        window->setWindowTitle(QStringLiteral("Edit Item "));
        window->cbType->setEnabled(false);
        window->FItem->SetObjectID(row->GetObjectID());
        window->FClassName = window->FItem->GetPropertyByName(QStringLiteral("$ClassName"))->GetAsString();
        window->FillTypes(mode);
        window->SelectTypeOfClass(window->FClassName);
        window->BuildFrames(window->FClassName);
    } else {
        window->setWindowTitle(QStringLiteral("New Item"));
        window->FillTypes(mode);
        window->cbTypeChange();
    }
    window->FCustomFields->SetObject(window->FItem.get());
    connect(window->cbType, &QComboBox::currentIndexChanged, window.get(), &TfrmItem::cbTypeChange);
    return window;
}

void TfrmItem::LoadDefinitions()
{
    FDefinitions = std::make_unique<TDOMObject>();
    QFile file(lw::ProgramDir() + QStringLiteral("/ListDefinition.xml"));
    if (file.open(QIODevice::ReadOnly))
        FDefinitions->LoadXML(QString::fromUtf8(file.readAll()));
}

std::unique_ptr<TDOMEntity> TfrmItem::FramesEntity() const
{
    std::unique_ptr<TDOMEntity> frames =
        FDefinitions->Root() ? FDefinitions->Root()->GetObject(QStringLiteral("Frames"), QStringLiteral("FrameProvider"), false) : nullptr;
    if (!frames)
        throw lw::Exception(QStringLiteral("Root Object Definition Element not found."));
    return frames;
}

void TfrmItem::FillTypes(int mode)
{
    const std::unique_ptr<TDOMEntitySet> types =
        FramesEntity()->GetObjectSet(QStringLiteral("InventoryList"), QStringLiteral("TypeItemSet"), false);
    if (!types)
        throw lw::Exception(QStringLiteral("Cannot find Set."));
    const QSignalBlocker block(cbType);
    cbType->clear();
    int selected = 0;
    for (int i = 0; i < types->GetCount(); ++i) {
        const std::unique_ptr<TDOMEntity> entry = types->GetItem(i);
        const QString kind = Text(*entry, "InventoryType");
        const bool listed = mode == 2 || kind.isEmpty() || (mode == 0 && kind == QLatin1String("ApprovedInventory"))
                            || (mode == 1 && kind == QLatin1String("BranchInventory"));
        if (listed)
            cbType->addItem(Text(*entry, "Name"));
        const int preselect = entry->GetValue(QStringLiteral("Default")).ToInt();
        if (preselect > 0)
            selected = preselect;
    }
    cbType->setCurrentIndex(selected);
}

bool TfrmItem::TypeIsListed(const QString& name) const
{
    return cbType->findText(name) >= 0;
}

void TfrmItem::SelectTypeOfClass(const QString& className)
{
    const std::unique_ptr<TDOMEntitySet> types =
        FramesEntity()->GetObjectSet(QStringLiteral("InventoryList"), QStringLiteral("TypeItemSet"), false);
    if (!types)
        throw lw::Exception(QStringLiteral("Cannot find Set."));
    int k = 0;
    for (int i = 0; i < types->GetCount(); ++i) {
        const std::unique_ptr<TDOMEntity> entry = types->GetItem(i);
        if (Text(*entry, "ClassName") == className) {
            const QSignalBlocker block(cbType);
            cbType->setCurrentIndex(k);
            return;
        }
        if (TypeIsListed(Text(*entry, "Name")))
            ++k;
    }
}

QString TfrmItem::FindTypeClass(const QString& name) const
{
    const std::unique_ptr<TDOMEntitySet> types =
        FramesEntity()->GetObjectSet(QStringLiteral("InventoryList"), QStringLiteral("TypeItemSet"), false);
    if (!types)
        throw lw::Exception(QStringLiteral("Cannot find Set."));
    for (int i = 0; i < types->GetCount(); ++i) {
        const std::unique_ptr<TDOMEntity> entry = types->GetItem(i);
        if (Text(*entry, "Name") == name)
            return Text(*entry, "ClassName");
    }
    return QString();
}

void TfrmItem::NewCustomFields()
{
    delete FCustomFields;
    FCustomFields = new TCustomFields(ts2);
    FCustomFields->setObjectName(QStringLiteral("CustomFields"));
    ts2->layout()->addWidget(FCustomFields);
}

void TfrmItem::FreeFrames()
{
    for (TObjectEditFRame* frame : FFrames)
        delete frame;
    FFrames.clear();
}

void TfrmItem::cbTypeChange()
{
    FreeFrames();
    pcItem->setCurrentIndex(0);
    // The custom fields hold the old item: they go first.
    NewCustomFields();
    FItem = TEzAggregableObject::Create(Manage()->DataProvider(), QStringLiteral("CDEItem"));
    FCustomFields->SetObject(FItem.get());
    FClassName = FindTypeClass(cbType->currentText());
    BuildFrames(FClassName);
}

void TfrmItem::BuildFrames(const QString& className)
{
    const std::unique_ptr<TDOMEntitySet> set = FramesEntity()->GetObjectSet(className, QStringLiteral("FrameSet"), false);
    if (!set)
        throw lw::Exception(QStringLiteral("Cannot find Set."));
    const QSignalBlocker block(cbType);
    TEzAggregableObject* object = FItem.get();
    for (int i = 0; i < set->GetCount(); ++i) {
        const std::unique_ptr<TDOMEntity> entry = set->GetItem(i);
        const QString frameName = Text(*entry, "FrameName");
        if (!FrameRegistry::Contains(frameName)) {
            FreeFrames();
            throw lw::Exception(QStringLiteral("Cannot create frame: %1").arg(frameName));
        }
        const QString reference = Text(*entry, "ReferenceName");
        // An entry without a reference edits the previous frame's object as well.
        if (i > 0 && !reference.isEmpty()) {
            TEzAggregableObjectCollection* items = object->GetPropertyByName(reference)->GetAsCollection();
            if (!items)
                throw lw::Exception(QStringLiteral("Cannot find Set."));
            object = object->GetObjectID().IsEmptyOrNull() || items->GetCount() == 0 ? items->AddNew() : items->GetItem(0);
        }
        FFrames.push_back(FrameRegistry::Create(frameName, tsItem, object, this));
    }
    // Stacked in definition order above the stretch.
    for (size_t i = 0; i < FFrames.size(); ++i) {
        FFramesLayout->insertWidget(int(i), FFrames[i]);
        FFrames[i]->show();
    }
    for (auto it = FFrames.rbegin(); it != FFrames.rend(); ++it)
        (*it)->Load();
    FitHeight();
}

void TfrmItem::Broadcast(const QString& name, TMessageParams& params)
{
    for (TObjectEditFRame* frame : std::vector<TObjectEditFRame*>(FFrames))
        frame->HandleMessage(name, params);
    if (name == QLatin1String("SETQNTITYONHEND")) {
        edtCnty->setText(params.Text1);
        QntityLabel->show();
        edtCnty->show();
    }
}

void TfrmItem::FitHeight()
{
    int bottom = 0;
    for (TObjectEditFRame* frame : FFrames)
        bottom += frame->isHidden() ? 0 : frame->sizeHint().height();
    tsItem->setMinimumHeight(bottom);
    sbItem->setMinimumHeight(bottom);
    // The scroll area does not pass its frames' width on: the dialog is as wide as they are.
    sbItem->setMinimumWidth(tsItem->minimumSizeHint().width() + sbItem->verticalScrollBar()->sizeHint().width());
    if (FCustomFields)
        FCustomFields->setMinimumHeight(qMin(bottom, 200));
    AdjustToMinimums();
    if (const QScreen* screen = this->screen()) {
        // Never taller than the screen: the frames scroll instead. Before the first show
        // the window system's frame is not known yet: room for a title bar is kept.
        const int frame = isVisible() ? frameGeometry().height() - height()
                                      : style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
        const int excess = height() + frame - screen->availableGeometry().height();
        if (excess > 0) {
            sbItem->setMinimumHeight(qMax(100, bottom - excess));
            AdjustToMinimums();
        }
        // Moves up so that the bottom stays on the screen.
        const int overlap = frameGeometry().bottom() - screen->availableGeometry().bottom();
        if (overlap > 0)
            move(x(), qMax(screen->availableGeometry().top(), y() - overlap));
    }
}

void TfrmItem::AdjustToMinimums()
{
    // Until the dialog is first shown its widgets count as hidden, and a changed minimum
    // never reaches the dialog's layout, which keeps the sizes it measured first: the
    // height cap would not take. The tab widget and the layout are told directly.
    pcItem->updateGeometry();
    layout()->invalidate();
    adjustSize();
}

bool TfrmItem::SaveItem()
{
    TEZDataProvider* provider = Manage()->DataProvider();
    const int levelBefore = provider->TransactionLevel();
    try {
        if (FCustomFields && FCustomFields->DesignMode())
            FCustomFields->ToggleDesign();
        pcItem->setCurrentIndex(0);
        for (TObjectEditFRame* frame : FFrames) {
            frame->Validate();
            frame->Save();
        }
        FItem->GetPropertyByName(QStringLiteral("$ClassName"))->SetValue(FClassName);
        provider->BeginTrans();
        FItem->Save(0);
        provider->CommitTrans();
        FSavedID = FItem->GetObjectID();
        return true;
    } catch (const lw::EAbort&) {
        while (provider->TransactionLevel() > levelBefore)
            provider->RollbackTrans();
    } catch (const lw::Exception& e) {
        while (provider->TransactionLevel() > levelBefore)
            provider->RollbackTrans();
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), e.Message(), mtWarning, mbOK, std::nullopt, this);
    } catch (const std::exception& e) {
        while (provider->TransactionLevel() > levelBefore)
            provider->RollbackTrans();
        lw::ui::MessageBox::Show(QStringLiteral("Warning"), QString::fromLocal8Bit(e.what()), mtWarning, mbOK, std::nullopt, this);
    }
    return false;
}

void TfrmItem::accept()
{
    if (SaveItem())
        QDialog::accept();
}

QString TfrmItem::GetDBInfo()
{
    QString text;
    TEzObjectDebugInfoBuilder(objectName()).GetObjectXML(FItem.get(), QStringLiteral("LWTopObject"), text);
    return text;
}
