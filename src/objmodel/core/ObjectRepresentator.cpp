/*
 * Builds the display text of a business object from a format and property paths defined for its
 * class. Load reads the definitions; Represent finds the entry by the row's class name, gathers
 * one value per path and passes them to FormatValues, which adapts format and values for
 * lw::Format. A linked object is represented by a recursive call whose text becomes one argument
 * of its owner's text. The chain handed down these calls holds the objects in progress and stops
 * endless recursion.
 */
#include "objmodel/core/ObjectRepresentator.h"

#include "objmodel/dom/DOMEntitySet.h"
#include "objmodel/dom/DOMObject.h"
#include "objmodel/core/EZObject.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/core/EzPropertyPath.h"
#include "platform/core/Exception.h"
#include "platform/core/Format.h"

#include <QLoggingCategory>
#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcRepresentation, "lw.objmodel.representation")

struct Directive {
    qsizetype TypePos;   // position of the directive's type letter in the format
    qsizetype ArgIndex;
};

// The directives of a format with the argument each one takes, read the way
// the platform's Format reads them ("%%", "index:", "-", width, ".precision",
// "*" taking an argument). A malformed rest is left for Format to refuse.
std::vector<Directive> ScanDirectives(const QString& format)
{
    // For "%1:-8.2f %s" the result is {7, 1} and {10, 2}: the first directive sets index 1 itself
    // and the next one counts on from there.
    std::vector<Directive> directives;
    qsizetype argIndex = 0;
    qsizetype pos = 0;
    const qsizetype n = format.size();
    auto digit = [&](qsizetype p) { return p < n && format[p] >= QLatin1Char('0') && format[p] <= QLatin1Char('9'); };
    auto number = [&]() -> bool {   // digits or "*"; true when one was there
        if (pos < n && format[pos] == QLatin1Char('*')) {
            ++pos;
            // A star uses up an argument of its own: in "%*d" the width is argument 0 and the
            // number argument 1.
            ++argIndex;
            return true;
        }
        if (!digit(pos))
            return false;
        while (digit(pos))
            ++pos;
        return true;
    };
    while (pos < n) {
        if (format[pos++] != QLatin1Char('%'))
            continue;
        if (pos < n && format[pos] == QLatin1Char('%')) {
            ++pos;
            continue;
        }
        const qsizetype start = pos;
        // Digits here may be an index or a width, and only a colon after them tells: "%2:d"
        // selects argument 2, "%2d" has width 2.
        bool width = number();
        if (width && pos < n && format[pos] == QLatin1Char(':')) {
            argIndex = format.mid(start, pos - start).toLongLong();
            ++pos;
            width = false;
        }
        if (!width) {
            if (pos < n && format[pos] == QLatin1Char('-'))
                ++pos;
            number();
        }
        if (pos < n && format[pos] == QLatin1Char('.')) {
            ++pos;
            number();
        }
        if (pos >= n)
            break;
        directives.push_back({pos, argIndex++});
        ++pos;
    }
    return directives;
}

}  // namespace

TObjectRepresentator::TObjectRepresentator() = default;
TObjectRepresentator::~TObjectRepresentator() = default;

void TObjectRepresentator::Load(const QString& xml)
{
    TDOMObject document;
    document.LoadXML(xml);
    auto set = document.Root()->GetObjectSet(QStringLiteral("ObjectRepresentation"),
                                              QStringLiteral("CObjectRepresentation"), false);
    if (!set) {
        // The exception text below is fixed, so the loader's own message goes to the log.
        if (!document.LoadError().isEmpty())
            qCWarning(lcRepresentation, "Object representations: %s", qPrintable(document.LoadError()));
        throw lw::Exception(QStringLiteral("Root Object Definition Element not found."));
    }
    const int count = set->GetCount();
    for (int i = 0; i < count; ++i) {
        auto item = set->GetItem(i);
        // Entries are added to those already loaded, and FindEntry takes the first match, so a
        // later duplicate of a class is not found by it.
        FEntries.push_back(std::make_unique<TObjRepresEntry>(*item, this));
    }
}

TObjRepresEntry* TObjectRepresentator::FindEntry(const QString& className) const
{
    for (const auto& entry : FEntries)
        if (entry->ClassName() == className)
            return entry.get();
    return nullptr;
}

QString TObjectRepresentator::FormatValues(const QString& format, const QVector<Variant>& values)
{
    // Changed letter for letter, so positions scanned in the original format stay valid.
    QString fmt = format;
    QVector<QChar> directiveOf(values.size());
    for (const Directive& d : ScanDirectives(format)) {
        if (d.ArgIndex < 0 || d.ArgIndex >= values.size())
            continue;
        const qsizetype i = d.ArgIndex;
        directiveOf[i] = format[d.TypePos].toLower();
        // No value shows as empty text whatever the directive asks for.
        if (values[i].IsEmptyOrNull())
            fmt[d.TypePos] = QLatin1Char('s');
    }
    QVector<Variant> args;
    args.reserve(values.size());
    for (qsizetype i = 0; i < values.size(); ++i) {
        const Variant& v = values[i];
        switch (v.Type()) {
        case VarType::Int32: case VarType::Double: case VarType::Currency: case VarType::Boolean:
            args << v;
            break;
        case VarType::Byte: case VarType::Int64:
            // An Int64 of 5 goes as a number under "%d", but as the text "5" under "%s" or when no
            // directive takes it.
            args << (directiveOf[i].isNull() || directiveOf[i] == QLatin1Char('s') ? Variant(v.ToString()) : v);
            break;
        default:
            // A Null under "%d" had its letter changed to s above, so the empty text given here
            // fits the directive.
            args << Variant(v.IsEmptyOrNull() ? QString() : v.ToString());
            break;
        }
    }
    return lw::Format(fmt, args);
}

void TObjectRepresentator::GetRepresentation(TEzAggregableObject* object, QString& text)
{
    std::vector<std::pair<QString, QString>> chain;
    Represent(object, text, chain);
}

QString TObjectRepresentator::Representation(TEzAggregableObject* object)
{
    QString text;
    GetRepresentation(object, text);
    return text;
}

void TObjectRepresentator::Represent(TEzAggregableObject* object, QString& text,
                                     std::vector<std::pair<QString, QString>>& chain)
{
    const QString className = object->Row()->ClassName();
    const TObjRepresEntry* entry = FindEntry(className);
    if (!entry) {
        text = QStringLiteral("[Object: %1]").arg(className);
        return;
    }
    const Variant id = object->GetObjectID();
    // Tested after the entry, so a class without a definition shows its name even when the object
    // has no ID.
    if (!VarHasValue(id)) {
        text.clear();
        return;
    }
    // Linked objects are represented inside their owner's text; data whose links
    // lead back to an object on the way would do so without end.
    const std::pair<QString, QString> key(className, id.ToString());
    // Class and ID make the key, so two in-memory copies of one object count as the same. Order 5
    // leading to Customer 7 and back to Order 5 stops at the third call.
    if (std::find(chain.begin(), chain.end(), key) != chain.end())
        throw lw::Exception(QStringLiteral("Object representation of class \"%1\" with ObjectID %2 refers back to itself")
                                .arg(className, key.second));
    chain.push_back(key);
    QVector<Variant> values;
    values.reserve(entry->PropertyPaths().size());
    for (const QString& path : entry->PropertyPaths()) {
        TEzPropertyValue* property = GetPropertyByPath(object, path);
        if (!property) {
            // A placeholder keeps the later values at their argument numbers; FormatValues shows
            // it as empty text.
            values << Variant::Null();
            continue;
        }
        switch (property->Kind()) {
        case TEzPropertyValue::TKind::Object:
        case TEzPropertyValue::TKind::Reference:
            if (TEzAggregableObject* linked = property->GetAsObject()) {
                QString linkedText;
                Represent(linked, linkedText, chain);
                values << Variant(linkedText);
            } else {
                values << Variant::Null();
            }
            break;
        default:
            values << property->Value();
            break;
        }
    }
    // Removed again so that two sibling paths may lead to the same object; only a loop along one
    // path is refused. An exception skips this, but the chain is a local of GetRepresentation and
    // ends with it.
    chain.pop_back();
    text = FormatValues(entry->FmtStr(), values);
}
