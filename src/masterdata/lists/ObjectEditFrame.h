#pragma once

#include "platform/core/Variant.h"

#include <QFrame>
#include <QString>
#include <functional>
#include <memory>

class QCheckBox;
class TEzAggregableObject;
class TObjectEditFRame;

// A frame message's texts; most messages use the first, the unit messages the
// first two (code and name of the smallest unit).
struct TMessageParams {
    QString Text1, Text2, Text3;
};

// What a frame needs of the item window it sits in.
class IItemWindow {
public:
    virtual ~IItemWindow() = default;
    // Hands a message to every frame of the window in order.
    virtual void Broadcast(const QString& name, TMessageParams& params) = 0;
    // Re-sizes the window to its frames.
    virtual void FitHeight() = 0;
    // 0 approved inventory, 1 branch inventory, 2 all item types.
    virtual int Mode() const = 0;
    // The window's "&Active" box, which the common item frame reads and writes.
    virtual QCheckBox* ActiveBox() const = 0;
};

// One frame of the item editor: edits one business object of the item's chain
// (given, not owned) through load, validate, save and named messages.
class TObjectEditFRame : public QFrame {
    Q_OBJECT
public:
    TObjectEditFRame(QWidget* owner, TEzAggregableObject* object, IItemWindow* window);

    TEzAggregableObject* EditableObject() const { return FEditableObject; }
    IItemWindow* Window() const { return FWindow; }

    virtual void Load() {}
    virtual void HandleMessage(const QString& name, TMessageParams& params)
    {
        Q_UNUSED(name);
        Q_UNUSED(params);
    }
    // Raises the refusal (EValidationException or another exception); true when valid.
    virtual bool Validate() { return false; }
    // Writes the controls into the object (never to the database).
    virtual bool Save() { return false; }

    // The quantity-on-hand text of the frame's item into params' first text (empty
    // when the item has no measurable part).
    void GetQtyOnHandText(TMessageParams& params);

protected:
    void Broadcast(const QString& name, const QString& text = QString());

private:
    TEzAggregableObject* FEditableObject;
    IItemWindow* FWindow;
};

// The quantity text of an item: "%d %s, %d %s" (whole stock units, rest in smallest
// units, a negative rest shown as 0) when the codes differ, else "%d %s". A ratio
// below 1 counts as 1.
QString QtyOnHandText(int qty, int ratio, const QString& stockCode, const QString& smallestCode);
// A stored unit ratio as quantities use it: none, or below 1, counts as 1.
int UomRatio(const Variant& ratio);

// The item editor's frames by class name, filled by RegisterItemFrames().
using TFrameFactory = std::function<TObjectEditFRame*(QWidget* owner, TEzAggregableObject* object, IItemWindow* window)>;
namespace FrameRegistry {
void Register(const QString& name, TFrameFactory factory);
bool Contains(const QString& name);
// nullptr when no frame is registered under the name.
TObjectEditFRame* Create(const QString& name, QWidget* owner, TEzAggregableObject* object, IItemWindow* window);
}  // namespace FrameRegistry

void RegisterItemFrames();
