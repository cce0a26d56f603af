// Switching a window's language: 500 captioned controls, a dictionary of 10,000
// records, to language L and back. Compared with the same setText calls from a
// prebuilt hash; the target is within 3x. "index_builds" counts the source indexes
// built over the whole run: one per direction.
#include "controls/localizer/LocalizerManager.h"

#include "../BenchApplication.h"

#include <QApplication>
#include <QHash>
#include <QLabel>
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int DictionarySize = 10000;

QApplication& App()
{
    return bench::App();
}

QString Key(int i)
{
    return QStringLiteral("Caption %1").arg(i);
}
QString Text(int i)
{
    return QStringLiteral("Beschriftung %1").arg(i);
}

struct Window {
    QWidget Form;
    std::vector<QLabel*> Labels;
    explicit Window(int controls)
    {
        for (int i = 0; i < controls; ++i)
            Labels.push_back(new QLabel(Key(i * (DictionarySize / controls)), &Form));
    }
};

void BM_ChangeLanguage(benchmark::State& state)
{
    App();
    TEzLocalizerManager manager;
    manager.SetDefaultLanguage(QStringLiteral("English"));
    manager.LoadDictionary();   // the program folder has none: English current
    QVector<QPair<QString, QString>> records;
    for (int i = 0; i < DictionarySize; ++i)
        records.append({Key(i), Text(i)});
    manager.Translator()->LoadFromDocument(QStringLiteral("L"), records);
    manager.GetLanguages();
    Window window(int(state.range(0)));
    (new TEzLocalizer(&window.Form))->SetLocalizerManager(&manager);
    const int builds = manager.Translator()->SourceIndexBuilds();
    for (auto _ : state) {
        manager.SetLanguage(QStringLiteral("L"));
        manager.SetLanguage(QStringLiteral("English"));
    }
    if (window.Labels.front()->text() != Key(0))
        state.SkipWithError("not translated back");
    state.counters["index_builds"] = manager.Translator()->SourceIndexBuilds() - builds;
}
BENCHMARK(BM_ChangeLanguage)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_ChangeLanguageRaw(benchmark::State& state)
{
    App();
    QHash<QString, QString> forward, back;
    for (int i = 0; i < DictionarySize; ++i) {
        forward.insert(Key(i), Text(i));
        back.insert(Text(i), Key(i));
    }
    Window window(int(state.range(0)));
    for (auto _ : state) {
        for (QLabel* label : window.Labels)
            label->setText(forward.value(label->text()));
        for (QLabel* label : window.Labels)
            label->setText(back.value(label->text()));
    }
}
BENCHMARK(BM_ChangeLanguageRaw)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
