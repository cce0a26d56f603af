/*
 * Keeps a list of messages read from XML, either added one at a time or taken from a whole list
 * element. Both ways end in AddDatedItem, which picks the class by element name and lets the new
 * item read itself. The list owns its items.
 */
#include "news/WebMessage.h"

#include "news/TextMessage.h"
#include "news/UpdateMessage.h"
#include "platform/core/Exception.h"

#include <QRegularExpression>
#include <sstream>

TBaseNodeClass* TWebMessage::AddItem(const QString& xml)
{
    return AddDatedItem(xml, 0);
}

TBaseNodeClass* TWebMessage::AddDatedItem(const QString& xml, lw::TDateTime receivedDate)
{
    // This first parse only finds the element's name; the item parses the text again in SetXML to
    // keep its own copy.
    pugi::xml_document probe;
    const QByteArray utf8 = xml.toUtf8();
    if (!probe.load_buffer(utf8.constData(), size_t(utf8.size()), pugi::parse_default, pugi::encoding_utf8))
        throw lw::Exception(QStringLiteral("Invalid message XML"));
    const pugi::xml_node element = probe.document_element();
    QString name = NodeText(element.name());
    // Without a colon indexOf gives -1 and the whole name remains; "n:text" becomes "text".
    name = name.mid(name.indexOf(QLatin1Char(':')) + 1);  // the local name
    std::unique_ptr<TBaseNodeClass> item;
    if (name == QLatin1String("text"))
        item = std::make_unique<TText>();
    else if (name == QLatin1String("update"))
        item = std::make_unique<TUpdateMessage>();
    else if (name == QLatin1String("command"))
        item = std::make_unique<TCommand>();
    else
        return nullptr;
    // The item joins the list only after it has been read, so an exception here frees it and
    // leaves the list as it was.
    item->SetXML(xml);
    item->SetReceivedDate(receivedDate);
    FItems.push_back(std::move(item));
    // The list still owns the item: the pointer ends with Delete or the next load.
    return FItems.back().get();
}

void TWebMessage::Delete(int index)
{
    FItems.at(size_t(index));  // raises out of range
    FItems.erase(FItems.begin() + index);
}

void TWebMessage::LoadFromNode(const pugi::xml_node& node)
{
    FItems.clear();
    FListDate = ParseListDate(NodeText(node.attribute("date").value()));
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        std::ostringstream out;
        child.print(out, "", pugi::format_raw, pugi::encoding_utf8);
        // Comments and other nodes that are not elements are passed over.
        if (child.type() == pugi::node_element)
            AddItem(QString::fromStdString(out.str()));
    }
}

QString TWebMessage::FormatListDate(lw::TDateTime date)
{
    return lw::SerialToDateTime(date).toString(QStringLiteral("MM/dd/yyyy HH:mm:ss"));
}

lw::TDateTime TWebMessage::ParseListDate(const QString& text)
{
    static const QRegularExpression form(QStringLiteral("^(\\d{1,2})/(\\d{1,2})/(\\d{4}) (\\d{1,2}):(\\d{1,2}):(\\d{1,2})$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (m.hasMatch()) {
        // The text gives month, day, year, but QDate takes the year first. "02/30/2024 10:00:00"
        // fits the pattern, yet is no valid date and raises below.
        const QDate date(m.captured(3).toInt(), m.captured(1).toInt(), m.captured(2).toInt());
        const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (date.isValid() && time.isValid())
            return lw::DateTimeToSerial(QDateTime(date, time));
    }
    throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
}
