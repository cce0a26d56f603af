/*
 * Stops a view from raising the same model error on each repaint. Wrap puts a GuardedDelegate in
 * front of a delegate the view is about to use; when the real paint, sizeHint or helpEvent throws,
 * the wrapper calls Fail, which sets the shared FFailed flag, queues one report and asks for a
 * repaint. While the flag is set, those three calls answer without reaching the real delegate.
 * Clear lifts it, called from Watch or by the model's reset and layout signals.
 */
#include "platform/ui/grids/ModelReadGuard.h"

#include "platform/core/Exception.h"
#include "platform/ui/app/Application.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>

namespace lw::ui {

namespace {

// Hands every call to the view's own delegate; what reads the model for painting,
// sizing and tips runs under the guard.
class GuardedDelegate : public QAbstractItemDelegate {
public:
    // The wrapper is made a child of the delegate it wraps, so it is deleted along with it and
    // needs no other owner.
    GuardedDelegate(ModelReadGuard* guard, QAbstractItemDelegate* target)
        : QAbstractItemDelegate(target), FGuard(guard), FTarget(target)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (FGuard->Failed())
            return;
        // The save has its matching restore even when the delegate throws halfway, because the
        // exception is caught between the two.
        painter->save();
        try {
            FTarget->paint(painter, option, index);
        } catch (...) {
            FGuard->Fail();
        }
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!FGuard->Failed()) {
            try {
                return FTarget->sizeHint(option, index);
            } catch (...) {
                FGuard->Fail();
            }
        }
        // Reached after an earlier failure or one just caught. The size comes from the font alone,
        // without reading the model: a font height of 16 gives a row of 18.
        return QSize(0, option.fontMetrics.height() + 2);
    }

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override
    {
        if (FGuard->Failed())
            return false;
        try {
            return FTarget->helpEvent(event, view, option, index);
        } catch (...) {
            FGuard->Fail();
        }
        return false;
    }

    // Editing is the user's own action: its errors are reported as they come.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = FTarget->createEditor(parent, option, index);
        // The view filters the editor's keys through the delegate it was handed,
        // which has none of its own: the real one filters them.
        if (editor)
            editor->installEventFilter(FTarget);
        return editor;
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        FTarget->destroyEditor(editor, index);
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        FTarget->setEditorData(editor, index);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        FTarget->setModelData(editor, model, index);
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        FTarget->updateEditorGeometry(editor, option, index);
    }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        return FTarget->editorEvent(event, model, option, index);
    }

private:
    ModelReadGuard* FGuard;
    QAbstractItemDelegate* FTarget;   // the parent
};

}  // namespace

ModelReadGuard::ModelReadGuard(QAbstractItemView* view) : QObject(view), FView(view) {}

QAbstractItemDelegate* ModelReadGuard::Wrap(QAbstractItemDelegate* delegate)
{
    if (!delegate)
        return nullptr;
    // One wrapper is kept per delegate, so repeated requests for the same delegate return the same
    // object instead of allocating another.
    QAbstractItemDelegate* wrapped = FWrapped.value(delegate);
    if (!wrapped) {
        wrapped = new GuardedDelegate(this, delegate);
        FWrapped.insert(delegate, wrapped);
        // The wrapper dies with its delegate, so the entry must go too; otherwise a new delegate
        // at the same address would be handed a deleted wrapper.
        connect(delegate, &QObject::destroyed, this, [this, delegate] { FWrapped.remove(delegate); });
    }
    return wrapped;
}

void ModelReadGuard::Watch(QAbstractItemModel* model)
{
    if (FModel)
        disconnect(FModel, nullptr, this, nullptr);
    FModel = model;
    Clear();
    if (model) {
        connect(model, &QAbstractItemModel::modelReset, this, &ModelReadGuard::Clear);
        connect(model, &QAbstractItemModel::layoutChanged, this, &ModelReadGuard::Clear);
    }
}

// Call it only from inside a catch block: std::current_exception picks up the error in flight, and
// the queued lambda rethrows it to choose the handler by type. Failures after the first return at
// once, until Clear.
void ModelReadGuard::Fail()
{
    if (FFailed)
        return;
    FFailed = true;
    // Reported after the paint that met it, never from inside one.
    QMetaObject::invokeMethod(
        this,
        [error = std::current_exception()] {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Application::HandleException(e);
            } catch (...) {
                Application::HandleException(EUnknown());
            }
        },
        Qt::QueuedConnection);
    FView->viewport()->update();
}

void ModelReadGuard::Clear()
{
    // Without a failure there is nothing to redraw, so ordinary resets and layout changes cost no
    // extra repaint here.
    if (!FFailed)
        return;
    FFailed = false;
    FView->viewport()->update();
}

}  // namespace lw::ui
