// The localizer manager, its translation table and the per-window localizer.
#include "controls/localizer/LocalizerManager.h"

#include "controls/localizer/ComponentLocalizerSet.h"
#include "controls/localizer/LocalizerClassNames.h"
#include "controls/localizer/LocalizerDictionaryForm.h"
#include "controls/localizer/LocalizerSelector.h"
#include "platform/core/ProgramInfo.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QSet>
#include <QWidget>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

Q_LOGGING_CATEGORY(lcLocalizer, "lw.localizer")

// ---- TEzHashedRecordList

void TEzHashedRecordList::Add(const QString& text, TEzValueRecord* record)
{
    // A repeated text overwrites its position, so a lookup gives the last entry added while
    // FEntries keeps them all: "Open" added at 0 and at 2 is found at 2.
    FLast.insert(text, int(FEntries.size()));
    FEntries.append({text, record});
}

void TEzHashedRecordList::Clear()
{
    FEntries.clear();
    FLast.clear();
}

int TEzHashedRecordList::IndexOf(const QString& text) const
{
    return FLast.value(text, -1);
}

// ---- TEzLocalizerTranslator

TEzLocalizerTranslator::TEzLocalizerTranslator(TEzLocalizerManager* manager) : FManager(manager) {}

// Replaces the names only. Language k reads slot k + 1 of a record, so the records have to follow
// the same order.
void TEzLocalizerTranslator::SetLanguages(const QStringList& languages)
{
    FLanguages = languages;
    InvalidateSourceIndex();
}

// Adds one language as a new column, merged by key: a known key gets its text in the existing
// record, a new key gets a record of its own.
void TEzLocalizerTranslator::LoadFromDocument(const QString& language, const QVector<QPair<QString, QString>>& records)
{
    if (FLanguages.contains(language, Qt::CaseInsensitive))
        return;   // of several files of one language the first read counts
    FLanguages.append(language);
    // For the second language n is 2, so each record grows to three slots: key, first language,
    // second language.
    const int n = int(FLanguages.size());
    for (const auto& record : FRecords)
        record->resize(n + 1);
    for (const auto& [key, text] : records) {
        const int found = FKeyIndex.IndexOf(key);
        if (found >= 0) {
            (*FKeyIndex.Record(found))[n] = text;
            continue;
        }
        auto record = std::make_unique<TEzValueRecord>(n + 1);
        (*record)[0] = key;
        (*record)[n] = text;
        FKeyIndex.Add(key, record.get());
        FRecords.push_back(std::move(record));
    }
    InvalidateSourceIndex();
}

// Gives a pair even for a record without a text, so its key is kept. An unknown language returns
// false and leaves the output untouched.
bool TEzLocalizerTranslator::WriteLanguageDocument(const QString& language,
                                                   QVector<QPair<QString, QString>>& records) const
{
    int position = -1;
    for (int k = 0; k < FLanguages.size(); ++k)
        if (FLanguages[k].compare(language, Qt::CaseInsensitive) == 0) {
            position = k;
            break;
        }
    if (position < 0)
        return false;
    records.clear();
    for (const auto& record : FRecords)
        records.append({record->value(0), record->value(position + 1)});
    return true;
}

void TEzLocalizerTranslator::ClearRecords()
{
    // Both kinds of index point into FRecords, so they are emptied before the records are freed.
    FKeyIndex.Clear();
    InvalidateSourceIndex();
    FRecords.clear();
}

// Stores a copy without indexing its key, so a batch of additions has to end with
// RebuildKeyIndex() before Translate() can rely on finding them.
void TEzLocalizerTranslator::AddRecord(const TEzValueRecord& record)
{
    FRecords.push_back(std::make_unique<TEzValueRecord>(record));
}

void TEzLocalizerTranslator::RebuildKeyIndex()
{
    FKeyIndex.Clear();
    for (const auto& record : FRecords)
        FKeyIndex.Add(record->value(0), record.get());
    InvalidateSourceIndex();
}

// Needed when texts or columns change. With FSourceLanguage cleared, the next Translate() from a
// named language builds its index again.
void TEzLocalizerTranslator::InvalidateSourceIndex()
{
    FSourceIndexes.clear();
    FSourceIndex = nullptr;
    FSourceLanguage.clear();
}

const TEzHashedRecordList& TEzLocalizerTranslator::SourceIndex() const
{
    static const TEzHashedRecordList none;
    return FSourceIndex ? *FSourceIndex : none;
}

// Slot 0 holds the key, which doubles as the default language's text. An unknown language gives 0
// too, so BuildSourceIndex() has to ask IsLanguage() first.
int TEzLocalizerTranslator::Column(const QString& language) const
{
    if (language == FManager->DefaultLanguage())
        return 0;
    for (int k = 0; k < FLanguages.size(); ++k)
        if (FLanguages[k].compare(language, Qt::CaseInsensitive) == 0)
            return k + 1;
    return 0;
}

void TEzLocalizerTranslator::BuildSourceIndex(const QString& language)
{
    FSourceIndex = nullptr;
    FSourceLanguage = FManager->IsLanguage(language) ? language : QString();
    if (FSourceLanguage.isEmpty())
        return;
    const int column = Column(language);
    // One index per column is kept, so going back to an earlier source language costs no new pass
    // over the records.
    const auto [found, added] = FSourceIndexes.try_emplace(column);
    if (added) {
        ++FSourceIndexBuilds;
        for (const auto& record : FRecords)
            found->second.Add(record->value(column), record.get());
    }
    FSourceIndex = &found->second;
}

// Picks a neighbouring entry of the same text whose translation is filled and has no '&', the
// shortcut marker of Qt captions. With found = 5 and the text also at 3 and 4, it tries 4, then 3;
// if none fits it returns 5, which is not itself tested.
int TEzLocalizerTranslator::FindBestDuplicate(const TEzHashedRecordList& list, const QString& text, int found,
                                              int column)
{
    const auto fits = [&](int i) {
        const QString value = list.Record(i)->value(column);
        return !value.isEmpty() && !value.contains(QLatin1Char('&'));
    };
    for (int i = found - 1; i >= 0 && list.Text(i) == text; --i)
        if (fits(i))
            return i;
    for (int i = found + 1; i < list.Count() && list.Text(i) == text; ++i)
        if (fits(i))
            return i;
    return found;
}

// Searches the source language's texts first and then the keys, so text still in its key form
// translates too. If neither has it, the result is empty, and TranslateInto() then leaves the
// property alone.
QString TEzLocalizerTranslator::Translate(const QString& text, const QString& from, const QString& to)
{
    const int column = Column(to);
    if (FSourceLanguage != from)
        BuildSourceIndex(from);
    const TEzHashedRecordList* lists[] = {&SourceIndex(), &FKeyIndex};
    for (const TEzHashedRecordList* list : lists) {
        const int found = list->IndexOf(text);
        if (found < 0)
            continue;
        // A text with its own '&' keeps the last record found. For a plain "Open" with "&Ouvrir"
        // and "Ouvrir" in adjacent records, the search settles on "Ouvrir".
        const int chosen = text.contains(QLatin1Char('&')) ? found : FindBestDuplicate(*list, text, found, column);
        const TEzValueRecord& record = *list->Record(chosen);
        const QString result = record.value(column);
        // An empty translation falls back to the key rather than to the passed text, which may be
        // in another language.
        return result.isEmpty() ? record.value(0) : result;
    }
    return {};
}

// ---- TEzComponentLocalizer

QString TEzComponentLocalizer::TranslateText(const QString& text, const QString& from, const QString& to) const
{
    return FManager ? FManager->Translate(text, from, to) : QString();
}

// The setter runs only with a non-empty result, so a text missing from the dictionary isn't
// blanked.
void TEzComponentLocalizer::TranslateInto(const QString& text, const QString& from, const QString& to,
                                          const std::function<void(const QString&)>& set) const
{
    if (text.isEmpty())
        return;
    const QString result = TranslateText(text, from, to);
    if (!result.isEmpty())
        set(result);
}

// ---- TEzLocalizerManager

TEzLocalizerManager::TEzLocalizerManager(QObject* owner)
    : QObject(owner), FTranslator(std::make_unique<TEzLocalizerTranslator>(this))
{
    RegisterStandardLocalizers(*this);
}

// Created on first use. The form borrows the translator by raw pointer, so it has to be freed
// first.
TEzLocalizerDictionaryForm* TEzLocalizerManager::DictionaryForm() const
{
    if (!FDictionaryForm) {
        FDictionaryForm = std::make_unique<TEzLocalizerDictionaryForm>(const_cast<TEzLocalizerManager*>(this));
        FDictionaryForm->SetTranslator(FTranslator.get());
    }
    return FDictionaryForm.get();
}

TEzLocalizerManager::~TEzLocalizerManager()
{
    FDictionaryForm.reset();
    // A localizer can outlive the manager; with its pointer left set, its destructor would call
    // RemoveLocalizer() on a dead object.
    for (TEzLocalizer* localizer : FLocalizers)
        localizer->FManager = nullptr;
    FLocalizers.clear();
    for (TEzLocalizerCustomSelector* selector : FSelectors)
        selector->ManagerDestroyed();
    FSelectors.clear();
}

void TEzLocalizerManager::SetDefaultLanguage(const QString& language)
{
    FDefaultLanguage = language;
    GetLanguages();
}

void TEzLocalizerManager::Loaded()
{
    LoadDictionary();
    if (FOnCreate)
        FOnCreate(this);
}

// Ends in a slash so file names can be appended directly: "\Lang\Xml" becomes "Lang/Xml" and then
// the program folder plus "/Lang/Xml/".
QString TEzLocalizerManager::GetLanguageFolder() const
{
    QString relative = FLanguageXMLPath;
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // QDir::filePath() returns an absolute path unchanged, so a leading slash would lose the
    // program folder.
    if (relative.startsWith(QLatin1Char('/')))
        relative.remove(0, 1);
    QString folder = QDir(lw::ProgramDir()).filePath(relative);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void TEzLocalizerManager::LoadDictionary()
{
    // Taken before the files are read, since GetLanguages() clears FDefaultLanguage when a file
    // for that language turns up.
    FCurrentLanguage = FDefaultLanguage;
    const QDir folder(GetLanguageFolder());
    // Name order, so "the first file of a language" is the same everywhere.
    for (const QString& name : folder.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        try {
            LoadLanguageFile(folder.filePath(name));
        } catch (const std::exception& e) {
            qCWarning(lcLocalizer) << "dictionary" << name << "skipped:" << e.what();
        }
    }
}

namespace {

// The values of a dictionary file; a line break keeps the program's own form.
QString DictionaryValue(const QXmlStreamAttributes& attributes, const char* name)
{
    QString value = attributes.value(QLatin1String(name)).toString();
    value.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return value;
}

}  // namespace

// Collects the whole file before passing anything on, so a broken one adds no partial language. A
// file that can't be opened or has another root element is passed over without a warning.
void TEzLocalizerManager::LoadLanguageFile(const QString& path)
{
    QFile file(path);
    QString language;
    QVector<QPair<QString, QString>> records;
    if (file.open(QIODevice::ReadOnly)) {
        QXmlStreamReader reader(&file);
        if (reader.readNextStartElement() && reader.name() == QLatin1String("Language")) {
            language = reader.attributes().value(QLatin1String("Value")).toString();
            while (reader.readNextStartElement()) {
                records.append({DictionaryValue(reader.attributes(), "KeyValue"),
                                DictionaryValue(reader.attributes(), "Value")});
                // Moves past the record's end tag; otherwise the next readNextStartElement() would
                // stop there and end the loop after one record.
                reader.skipCurrentElement();
            }
        }
        if (reader.hasError()) {
            qCWarning(lcLocalizer) << "dictionary" << path << "unreadable:" << reader.errorString();
            language.clear();
        }
    }
    if (!language.isEmpty())
        FTranslator->LoadFromDocument(language, records);
    GetLanguages();
}

// Writes one file per language, named after it. The default language is skipped because its texts
// are the keys themselves.
void TEzLocalizerManager::SaveDictionary()
{
    const QString folder = GetLanguageFolder();
    for (const QString& language : FLanguages) {
        if (language == FDefaultLanguage)
            continue;
        // The name becomes a file name: it must stay one file inside the language folder.
        if (language.isEmpty() || language == QLatin1String(".") || language == QLatin1String("..") ||
            language.contains(QLatin1Char('/')) || language.contains(QLatin1Char('\\'))) {
            qCWarning(lcLocalizer) << "dictionary of language" << language << "not written: not a file name";
            continue;
        }
        QVector<QPair<QString, QString>> records;
        if (!FTranslator->WriteLanguageDocument(language, records))
            continue;
        QDir().mkpath(folder);
        // QSaveFile writes to a temporary file and replaces the target in commit(), so a failed
        // write keeps the previous dictionary.
        QSaveFile file(folder + language + QStringLiteral(".xml"));
        if (!file.open(QIODevice::WriteOnly)) {
            qCWarning(lcLocalizer) << "dictionary" << file.fileName() << "not written:" << file.errorString();
            continue;
        }
        QXmlStreamWriter writer(&file);
        writer.setAutoFormatting(true);
        writer.writeStartDocument();
        writer.writeStartElement(QStringLiteral("Language"));
        writer.writeAttribute(QStringLiteral("Value"), language);
        for (const auto& [key, text] : records) {
            writer.writeStartElement(QStringLiteral("Record"));
            writer.writeAttribute(QStringLiteral("KeyValue"), key);
            writer.writeAttribute(QStringLiteral("Value"), text);
            writer.writeEndElement();
        }
        writer.writeEndElement();
        writer.writeEndDocument();
        if (!file.commit())
            qCWarning(lcLocalizer) << "dictionary" << file.fileName() << "not written:" << file.errorString();
    }
}

// Rebuilds the list as the translator's languages plus the default one. Default "English" with
// columns "german" and "French" gives English, French, german.
void TEzLocalizerManager::GetLanguages()
{
    for (const QString& language : FTranslator->Languages())
        if (language.compare(FDefaultLanguage, Qt::CaseInsensitive) == 0) {
            // A default language with its own column counts as an ordinary one: Column() then
            // gives its slot instead of 0, and SaveDictionary() writes its file.
            FDefaultLanguage.clear();
            break;
        }
    FLanguages = FTranslator->Languages();
    if (!FDefaultLanguage.isEmpty())
        FLanguages.append(FDefaultLanguage);
    std::sort(FLanguages.begin(), FLanguages.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
}

bool TEzLocalizerManager::IsLanguage(const QString& language) const
{
    return FLanguages.contains(language, Qt::CaseInsensitive);
}

// Registering a class again replaces its localizer and moves it to the end of the search order; a
// null localizer just removes the entry.
void TEzLocalizerManager::RegisterComponentLocalizer(const QString& className,
                                                     std::unique_ptr<TEzComponentLocalizer> localizer,
                                                     bool descendants)
{
    UnregisterComponentLocalizer(className);
    FLocalizerOfClass.clear();
    if (!localizer)
        return;
    localizer->SetManager(this);
    FComponentLocalizers.push_back({className, std::move(localizer), descendants});
}

void TEzLocalizerManager::UnregisterComponentLocalizer(const QString& className)
{
    const auto found = std::find_if(FComponentLocalizers.begin(), FComponentLocalizers.end(),
                                    [&](const TEzComponentLocalizerRecord& r) { return r.ClassName == className; });
    if (found != FComponentLocalizers.end())
        FComponentLocalizers.erase(found);
    FLocalizerOfClass.clear();
}

// Records are tried in registration order and the first match wins, so one that covers descendants
// hides later records for its subclasses. Null means no match.
TEzComponentLocalizer* TEzLocalizerManager::FindComponentLocalizer(const QObject* component) const
{
    // A tab sheet bypasses the cache both ways, so its result isn't shared with other objects of
    // the same metaobject.
    const bool byClass = !IsTabSheet(component);
    if (byClass) {
        const auto cached = FLocalizerOfClass.constFind(component->metaObject());
        if (cached != FLocalizerOfClass.cend())
            return *cached;
    }
    TEzComponentLocalizer* found = nullptr;
    const QString className = LocalizerClassName(component);
    for (const TEzComponentLocalizerRecord& record : FComponentLocalizers) {
        const bool matches = record.Descendants ? InheritsLocalizerClass(component, record.ClassName)
                                                : className == record.ClassName;
        if (matches) {
            found = record.Localizer.get();
            break;
        }
    }
    // A null result is cached too, which spares classes without a localizer the search;
    // registering or unregistering clears the cache.
    if (byClass)
        FLocalizerOfClass.insert(component->metaObject(), found);
    return found;
}

// Taken by value because SetLanguage() passes FCurrentLanguage, which changes before the last
// handler runs; a reference would then show the new language as the old one.
void TEzLocalizerManager::ChangeLanguage(QString from, QString to)
{
    if (!IsLanguage(from) || !IsLanguage(to) || from == to)
        return;
    if (FOnBeforeLanguageChange)
        FOnBeforeLanguageChange(this, from, to);
    const QList<TEzLocalizer*> localizers = FLocalizers;
    for (TEzLocalizer* localizer : localizers) {
        if (!FLocalizers.contains(localizer))
            continue;   // freed by a window's translation before its turn
        try {
            localizer->LocalizeForm(from, to);
        } catch (const std::exception& e) {
            qCWarning(lcLocalizer) << "translation of a window stopped:" << e.what();
        }
    }
    FCurrentLanguage = to;
    for (TEzLocalizerCustomSelector* selector : FSelectors)
        selector->UpdateMarks();
    if (FOnAfterLanguageChange)
        FOnAfterLanguageChange(this, from, to);
}

void TEzLocalizerManager::SetLanguage(const QString& language)
{
    ChangeLanguage(FCurrentLanguage, language);
}

QString TEzLocalizerManager::Translate(const QString& text, const QString& from, const QString& to) const
{
    return FTranslator->Translate(text, from, to);
}

void TEzLocalizerManager::AddLocalizer(TEzLocalizer* localizer)
{
    if (!FLocalizers.contains(localizer))
        FLocalizers.append(localizer);
}

void TEzLocalizerManager::RemoveLocalizer(TEzLocalizer* localizer)
{
    FLocalizers.removeOne(localizer);
}

void TEzLocalizerManager::AddSelector(TEzLocalizerCustomSelector* selector)
{
    FSelectors.removeOne(selector);
    FSelectors.append(selector);
}

void TEzLocalizerManager::RemoveSelector(TEzLocalizerCustomSelector* selector)
{
    FSelectors.removeOne(selector);
}

// ---- TEzLocalizer

TEzLocalizer::TEzLocalizer(QWidget* owner) : QObject(owner) {}

TEzLocalizer::~TEzLocalizer()
{
    if (FManager)
        FManager->RemoveLocalizer(this);
}

void TEzLocalizer::SetLocalizerManager(TEzLocalizerManager* manager)
{
    if (FManager)
        FManager->RemoveLocalizer(this);
    FManager = manager;
    if (!FManager)
        return;
    FManager->AddLocalizer(this);
    // The window's texts are taken to be in the default language, so joining a manager translates
    // from there; if that is also the current language, nothing happens.
    LocalizeForm(FManager->DefaultLanguage(), FManager->CurrentLanguage());
}

void TEzLocalizer::Localize()
{
    if (FManager)
        LocalizeForm(FManager->DefaultLanguage(), FManager->CurrentLanguage());
}

// The two handlers run only when there is work: a manager, a parent and two different known
// languages.
void TEzLocalizer::LocalizeForm(const QString& from, const QString& to)
{
    if (!FManager || !parent() || from == to || !FManager->IsLanguage(from) || !FManager->IsLanguage(to))
        return;
    if (FOnBeforeLanguageChange)
        FOnBeforeLanguageChange(this, from, to);
    LocalizeTree(parent(), from, to);
    if (FOnAfterLanguageChange)
        FOnAfterLanguageChange(this, from, to);
}

// Every object is some one object's child, so the walk meets each once.
void TEzLocalizer::LocalizeTree(QObject* component, const QString& from, const QString& to)
{
    LocalizeComponent(component, from, to);
    for (QObject* owned : LocalizerComponents(component))
        LocalizeComponent(owned, from, to);
    for (QObject* child : LocalizerChildControls(component))
        LocalizeTree(child, from, to);
}

void TEzLocalizer::LocalizeComponent(QObject* component, const QString& from, const QString& to)
{
    if (TEzComponentLocalizer* localizer = FManager->FindComponentLocalizer(component))
        localizer->Localize(component, from, to);
}

// Reaches just the localizers that are direct children of owner; those deeper in the tree aren't
// run.
void TEzLocalizer::LocalizeOwned(QObject* owner)
{
    if (!owner)
        return;
    for (TEzLocalizer* localizer : owner->findChildren<TEzLocalizer*>(Qt::FindDirectChildrenOnly))
        localizer->Localize();
}
