/*
 * Owns a pugixml document and the root entity that points into it, and replaces both together on a
 * reset or load. Both load methods start from Reset, parse, and let Load record the outcome and
 * rebuild the root.
 */
#include "objmodel/dom/DOMObject.h"

#include <QFile>
#include <sstream>

TDOMObject::TDOMObject()
{
    Reset();
}

TDOMObject::~TDOMObject() = default;

void TDOMObject::Reset()
{
    // The root goes first because its handle points into the document replaced on the next line.
    FRoot.reset();
    FDocument = std::make_unique<pugi::xml_document>();
    FLoadError.clear();
    FFileName.clear();
    pugi::xml_node element = FDocument->append_child("ENTITY");
    element.append_attribute("Type").set_value("Object");
    FRoot = std::make_unique<TDOMEntity>(this, element);
}

void TDOMObject::Load(const pugi::xml_parse_result& result)
{
    if (!result) {
        // Whatever was parsed before the fault is dropped: a broken file reads as empty.
        FDocument->reset();
        FLoadError = QStringLiteral("%1 (at offset %2)").arg(QString::fromUtf8(result.description())).arg(result.offset);
    } else if (!FDocument->document_element()) {
        FLoadError = QStringLiteral("No document element");
    }
    // The root from Reset refers to a removed element, so it is always replaced. After a failed
    // load Root() is still not null but has no element.
    FRoot = std::make_unique<TDOMEntity>(this, FDocument->document_element());
}

void TDOMObject::LoadXML(const QString& xml)
{
    Reset();
    // Removes the empty object that Reset has just added.
    FDocument->reset();
    const QByteArray text = xml.toUtf8();
    Load(FDocument->load_buffer(text.constData(), size_t(text.size()), pugi::parse_default, pugi::encoding_utf8));
}

void TDOMObject::LoadFromFile(const QString& path)
{
    Reset();
    FDocument->reset();
    // Set after Reset, which clears the name, and before parsing, so a failed load still tells
    // which file it was.
    FFileName = path;
    Load(FDocument->load_file(QFile::encodeName(path).constData()));
}

QString TDOMObject::XML() const
{
    std::ostringstream out;
    FDocument->save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return QString::fromStdString(out.str());
}

bool TDOMObject::SaveToFile(const QString& path) const
{
    return FDocument->save_file(QFile::encodeName(path).constData(), "\t", pugi::format_default, pugi::encoding_utf8);
}
