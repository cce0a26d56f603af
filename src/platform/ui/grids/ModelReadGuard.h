#pragma once

#include <QAbstractItemDelegate>
#include <QHash>
#include <QPointer>
#include <exception>

class QAbstractItemModel;
class QAbstractItemView;

namespace lw::ui {

// Keeps a view usable when its model cannot read its rows. A read raised while the
// view paints (or sizes, or shows a tip) would otherwise raise again on every
// repaint, one error box after another. The guard hands the view's delegates out
// wrapped: the first failure is remembered and reported once, after the paint that
// met it; until the model is reset or set again the view paints no rows.
class ModelReadGuard : public QObject {
public:
    explicit ModelReadGuard(QAbstractItemView* view);

    // The view's delegate for the index, wrapped (views call it from itemDelegateForIndex).
    QAbstractItemDelegate* Wrap(QAbstractItemDelegate* delegate);
    // Follows the view's model: its reset clears the failure.
    void Watch(QAbstractItemModel* model);
    bool Failed() const { return FFailed; }
    // Remembers the failure in flight and reports it once.
    void Fail();
    // Forgets the failure: the next paint reads again.
    void Clear();

private:
    QAbstractItemView* FView;
    QPointer<QAbstractItemModel> FModel;
    QHash<const QAbstractItemDelegate*, QAbstractItemDelegate*> FWrapped;
    bool FFailed = false;
};

}  // namespace lw::ui
