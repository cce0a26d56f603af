/*
 * Lets localizer tests write dictionary files, load a manager over them and translate a small
 * window. Dictionaries go into the "Languages" folder of a temporary program folder and must be
 * there before the manager is loaded. The host window carries texts that the German records
 * translate.
 */
#include "LocalizerHarness.h"

#include "controls/localizer/ComponentLocalizerSet.h"
#include "controls/bars/ImageLists.h"
#include "platform/ui/actions/ActionManager.h"

#include <QMenuBar>
#include <QVBoxLayout>
#include <QXmlStreamWriter>

// Keys with and without an ampersand are separate records, such as "Open" and "&Open". "Close" has
// an empty translation, and the last key spans two lines.
const DictionaryRecords GermanRecords{
    {QStringLiteral("&Refresh"), QStringLiteral("&Aktualisieren")},
    {QStringLiteral("Close"), QString()},
    {QStringLiteral("Open"), QStringLiteral("Öffnen")},
    {QStringLiteral("&Open"), QStringLiteral("Öffnen")},
    {QStringLiteral("File"), QStringLiteral("&Datei")},
    {QStringLiteral("&File"), QStringLiteral("&Datei")},
    {QStringLiteral("Customers"), QStringLiteral("Kunden")},
    {QStringLiteral("Company"), QStringLiteral("Firma")},
    {QStringLiteral("Refresh the list"), QStringLiteral("Liste neu laden")},
    {QStringLiteral("&View"), QStringLiteral("&Ansicht")},
    {QStringLiteral("Lan&guage"), QStringLiteral("Sp&rache")},
    {QStringLiteral("General"), QStringLiteral("Allgemein")},
    {QStringLiteral("Pay"), QStringLiteral("Zahlen")},
    {QStringLiteral("Cash"), QStringLiteral("Bar")},
    {QStringLiteral("Check"), QStringLiteral("Scheck")},
    {QStringLiteral("Line one\nLine two"), QStringLiteral("Zeile eins\nZeile zwei")},
};

QByteArray DictionaryXml(const QString& language, const DictionaryRecords& records)
{
    QByteArray content;
    QXmlStreamWriter writer(&content);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("Language"));
    writer.writeAttribute(QStringLiteral("Value"), language);
    // Keys are converted as well as values, so "Line one\nLine two" is stored with CR LF on both
    // sides. The writer puts line breaks in attributes out as character references, which keeps a
    // parser from turning them into spaces.
    const auto crlf = [](QString text) { return text.replace(QLatin1Char('\n'), QLatin1String("\r\n")); };
    for (const auto& [key, value] : records) {
        writer.writeStartElement(QStringLiteral("Record"));
        writer.writeAttribute(QStringLiteral("KeyValue"), crlf(key));
        writer.writeAttribute(QStringLiteral("Value"), crlf(value));
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return content;
}

// Takes no folder, so the program folder must already be set up. Language, path and callback are
// set before Loaded, which comes last.
std::unique_ptr<TEzLocalizerManager> LoadLocalizerManager()
{
    auto manager = std::make_unique<TEzLocalizerManager>();
    manager->SetDefaultLanguage(QStringLiteral("English"));
    manager->SetLanguageXMLPath(QStringLiteral("\\Languages"));
    manager->SetOnCreate([](TEzLocalizerManager* created) { RegisterProgramLocalizers(*created); });
    manager->Loaded();
    return manager;
}

void LocalizerHarness::WriteDictionary(const QString& fileName, const QString& language,
                                       const DictionaryRecords& records) const
{
    WriteFile(fileName, DictionaryXml(language, records));
}

void LocalizerHarness::WriteFile(const QString& fileName, const QByteArray& content) const
{
    FDir.WriteFile(QStringLiteral("Languages/") + fileName, content);
}

TEzLocalizerManager& LocalizerHarness::Load()
{
    // Destroys the old manager before the new one is made, so the two never exist together.
    // References from an earlier Load or Manager call become invalid here.
    FManager.reset();
    FManager = LoadLocalizerManager();
    return *FManager;
}

// The title, captions and hint are all keys of GermanRecords. The actions, menu bar and layout are
// children of the window and go with it.
TfrmLocalizerHost::TfrmLocalizerHost(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Customers"));
    FActions = new lw::ui::ActionManager(this);
    FActions->setObjectName(QStringLiteral("ActionManager"));
    FActions->SetImages(imNavigator());
    FMenuBar = new QMenuBar(this);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(FMenuBar);
    lw::ui::Action* refresh = FActions->AddAction(QStringLiteral("aRefresh"), QStringLiteral("&Refresh"));
    refresh->SetHint(QStringLiteral("Refresh the list"));
    lw::ui::ActionBar* bar = FActions->AddBar(FMenuBar);
    FViewItem = bar->AddItem();
    FViewItem->SetCaption(QStringLiteral("&View"));
    FViewItem->AddItem(refresh);
    FLanguageItem = FViewItem->AddItem();
    FLanguageItem->SetCaption(QStringLiteral("Lan&guage"));
    // Comes after the items are added, so that the menu bar is built from the complete set.
    bar->RebuildControls();
}
