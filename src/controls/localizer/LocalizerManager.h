#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class TEzLocalizer;
class TEzLocalizerCustomSelector;
class TEzLocalizerDictionaryForm;
class TEzLocalizerManager;

// One dictionary entry: element 0 the text in the default language, element i the
// text in the translator's language number i (empty when not translated).
using TEzValueRecord = QStringList;

// Sender, from language, to language.
using TEzLocalizerEvent = std::function<void(QObject* sender, const QString& from, const QString& to)>;

// Texts to their records in the order added; a look-up answers the last entry added
// under a text, and equal texts added one after another stand next to each other.
class TEzHashedRecordList {
public:
    void Add(const QString& text, TEzValueRecord* record);
    void Clear();
    // The position of the last entry of that text (exact case); -1 when none.
    int IndexOf(const QString& text) const;
    int Count() const { return int(FEntries.size()); }
    const QString& Text(int index) const { return FEntries[index].first; }
    TEzValueRecord* Record(int index) const { return FEntries[index].second; }

private:
    QVector<QPair<QString, TEzValueRecord*>> FEntries;
    QHash<QString, int> FLast;
};

// The translation table: the languages read from dictionary files and the records.
class TEzLocalizerTranslator {
public:
    explicit TEzLocalizerTranslator(TEzLocalizerManager* manager);

    const QStringList& Languages() const { return FLanguages; }
    void SetLanguages(const QStringList& languages);
    const std::vector<std::unique_ptr<TEzValueRecord>>& Records() const { return FRecords; }
    const TEzHashedRecordList& KeyIndex() const { return FKeyIndex; }
    const TEzHashedRecordList& SourceIndex() const;
    const QString& SourceLanguage() const { return FSourceLanguage; }
    // How many source indexes were built (for the benchmark).
    int SourceIndexBuilds() const { return FSourceIndexBuilds; }

    // Adds the language of a "Language" root and its records; a language read before
    // (compared without regard to case) is ignored.
    void LoadFromDocument(const QString& language, const QVector<QPair<QString, QString>>& records);
    // The "Language" document of a language (key, text per record); false when the
    // language is not one of the translator's.
    bool WriteLanguageDocument(const QString& language, QVector<QPair<QString, QString>>& records) const;

    void ClearRecords();
    void AddRecord(const TEzValueRecord& record);
    void RebuildKeyIndex();
    void BuildSourceIndex(const QString& language);

    // The text in language to, or empty when the text is in neither index.
    QString Translate(const QString& text, const QString& from, const QString& to);
    static int FindBestDuplicate(const TEzHashedRecordList& list, const QString& text, int found, int column);

private:
    // 0 for the default language (exact), else the language's position + 1 (0 when unknown).
    int Column(const QString& language) const;
    void InvalidateSourceIndex();

    TEzLocalizerManager* FManager;
    QStringList FLanguages;
    std::vector<std::unique_ptr<TEzValueRecord>> FRecords;
    TEzHashedRecordList FKeyIndex;
    // The source index of each column built so far, kept until the records change, so
    // switching back and forth builds each once.
    std::map<int, TEzHashedRecordList> FSourceIndexes;
    const TEzHashedRecordList* FSourceIndex = nullptr;
    QString FSourceLanguage;
    int FSourceIndexBuilds = 0;
};

// Translates the texts of one kind of component.
class TEzComponentLocalizer {
public:
    virtual ~TEzComponentLocalizer() = default;
    TEzLocalizerManager* Manager() const { return FManager; }
    void SetManager(TEzLocalizerManager* manager) { FManager = manager; }
    virtual void Localize(QObject* component, const QString& from, const QString& to) = 0;

protected:
    // The manager's translation; empty means "keep the text".
    QString TranslateText(const QString& text, const QString& from, const QString& to) const;
    // Writes the translation back through set when both the text and it are not empty.
    void TranslateInto(const QString& text, const QString& from, const QString& to,
                       const std::function<void(const QString&)>& set) const;

private:
    TEzLocalizerManager* FManager = nullptr;
};

struct TEzComponentLocalizerRecord {
    QString ClassName;
    std::unique_ptr<TEzComponentLocalizer> Localizer;
    bool Descendants = false;
};

// The program's one localizer manager: reads the dictionary files of the language
// folder, holds the translation table, the registry of component localizers by class
// name, and changes the current language of every window that has a TEzLocalizer.
class TEzLocalizerManager : public QObject {
    Q_OBJECT
public:
    explicit TEzLocalizerManager(QObject* owner = nullptr);
    ~TEzLocalizerManager() override;

    const QString& DefaultLanguage() const { return FDefaultLanguage; }
    void SetDefaultLanguage(const QString& language);
    const QString& LanguageXMLPath() const { return FLanguageXMLPath; }
    void SetLanguageXMLPath(const QString& path) { FLanguageXMLPath = path; }
    // Kept as a property; the program folder's language folder serves at run time.
    const QString& LanguageXMLDesignPath() const { return FLanguageXMLDesignPath; }
    void SetLanguageXMLDesignPath(const QString& path) { FLanguageXMLDesignPath = path; }
    void SetOnCreate(std::function<void(TEzLocalizerManager*)> handler) { FOnCreate = std::move(handler); }
    void SetOnBeforeLanguageChange(TEzLocalizerEvent handler) { FOnBeforeLanguageChange = std::move(handler); }
    void SetOnAfterLanguageChange(TEzLocalizerEvent handler) { FOnAfterLanguageChange = std::move(handler); }

    const QString& CurrentLanguage() const { return FCurrentLanguage; }
    // Sorted without regard to case: the translator's languages and the default one.
    const QStringList& Languages() const { return FLanguages; }
    const QList<TEzLocalizer*>& Localizers() const { return FLocalizers; }
    const std::vector<TEzComponentLocalizerRecord>& ComponentLocalizers() const { return FComponentLocalizers; }
    const QList<TEzLocalizerCustomSelector*>& Selectors() const { return FSelectors; }
    TEzLocalizerTranslator* Translator() const { return FTranslator.get(); }
    // Made when first asked for: most sessions never edit the dictionary.
    TEzLocalizerDictionaryForm* DictionaryForm() const;

    // The properties are set: loads the dictionary, then runs OnCreate.
    void Loaded();
    // The program folder's language folder ("Languages/" for "\Languages"), with a slash at the end.
    QString GetLanguageFolder() const;
    void LoadDictionary();
    void LoadLanguageFile(const QString& path);
    // One file per language but the default one. A language whose name would leave
    // the language folder is not written (logged).
    void SaveDictionary();
    void GetLanguages();

    void RegisterComponentLocalizer(const QString& className, std::unique_ptr<TEzComponentLocalizer> localizer,
                                    bool descendants);
    void UnregisterComponentLocalizer(const QString& className);
    // The first registration that matches the component's class; nullptr when none.
    TEzComponentLocalizer* FindComponentLocalizer(const QObject* component) const;

    // By value: from is often the current language, which the change overwrites.
    void ChangeLanguage(QString from, QString to);
    void SetLanguage(const QString& language);
    QString Translate(const QString& text, const QString& from, const QString& to) const;
    bool IsLanguage(const QString& language) const;

    void AddLocalizer(TEzLocalizer* localizer);
    void RemoveLocalizer(TEzLocalizer* localizer);
    void AddSelector(TEzLocalizerCustomSelector* selector);
    void RemoveSelector(TEzLocalizerCustomSelector* selector);

private:
    QString FDefaultLanguage;
    QString FLanguageXMLPath;
    QString FLanguageXMLDesignPath;
    QString FCurrentLanguage;
    QStringList FLanguages;
    std::function<void(TEzLocalizerManager*)> FOnCreate;
    TEzLocalizerEvent FOnBeforeLanguageChange, FOnAfterLanguageChange;
    QList<TEzLocalizer*> FLocalizers;
    std::vector<TEzComponentLocalizerRecord> FComponentLocalizers;
    QList<TEzLocalizerCustomSelector*> FSelectors;
    // The localizer of each class met so far (tab pages are matched apart); cleared on registration.
    mutable QHash<const QMetaObject*, TEzComponentLocalizer*> FLocalizerOfClass;
    std::unique_ptr<TEzLocalizerTranslator> FTranslator;
    mutable std::unique_ptr<TEzLocalizerDictionaryForm> FDictionaryForm;
};

// Binds its owner window to the manager and translates the window's objects.
class TEzLocalizer : public QObject {
    Q_OBJECT
public:
    explicit TEzLocalizer(QWidget* owner);
    ~TEzLocalizer() override;

    TEzLocalizerManager* LocalizerManager() const { return FManager; }
    // Registers with the manager and translates the owner into its current language.
    void SetLocalizerManager(TEzLocalizerManager* manager);
    void SetOnBeforeLanguageChange(TEzLocalizerEvent handler) { FOnBeforeLanguageChange = std::move(handler); }
    void SetOnAfterLanguageChange(TEzLocalizerEvent handler) { FOnAfterLanguageChange = std::move(handler); }

    // From the default language to the current one.
    void Localize();
    // Localize of every localizer the owner holds (the navigator's LocalizeOwnedComponents).
    static void LocalizeOwned(QObject* owner);
    void LocalizeForm(const QString& from, const QString& to);

private:
    friend class TEzLocalizerManager;
    void LocalizeTree(QObject* component, const QString& from, const QString& to);
    void LocalizeComponent(QObject* component, const QString& from, const QString& to);

    TEzLocalizerManager* FManager = nullptr;
    TEzLocalizerEvent FOnBeforeLanguageChange, FOnAfterLanguageChange;
};
