#include "DocumentsFixture.h"

#include "objmodel/EzAggregableObjectCollection.h"
#include "platform/core/Exception.h"
#include "schema/Schema.h"
#include "platform/db/Command.h"

void DocumentsTest::SetUp()
{
    FDriver = lw::schema::MakeDriver();
    FConnection = std::make_unique<lw::db::Connection>(FDriver);
    lw::db::ConnectionParams params;
    params.Database = QStringLiteral(":memory:");
    FConnection->Open(params);
    lw::schema::CreateTables(*FConnection);
    FProvider = std::make_unique<TEZDataProvider>(*FConnection);
    FProvider->LoadMetadata();
}

void DocumentsTest::TearDown()
{
    FProvider.reset();
    FConnection.reset();
}

int64_t DocumentsTest::Exec(const QString& sql, const QVector<Variant>& values)
{
    lw::db::Command command(*FConnection);
    command.SetCommandText(sql);
    for (int i = 0; i < values.size(); ++i)
        command.Params(i).Value = values[i];
    return command.Execute();
}

Variant DocumentsTest::Scalar(const QString& sql, const QVector<Variant>& values)
{
    lw::db::Command command(*FConnection);
    command.SetCommandText(sql);
    for (int i = 0; i < values.size(); ++i)
        command.Params(i).Value = values[i];
    lw::db::RecordSetPtr set = command.Open();
    set->First();
    return set->Eof() ? Variant::Null() : set->Fields(0).Value();
}

TTestCollectionProvider::~TTestCollectionProvider() = default;

TEzAggregableObjectCollection* TTestCollectionProvider::GetCollection(const QString& name)
{
    auto& slot = FCollections[name];
    if (!slot) {
        if (!name.startsWith(QLatin1String("Classes.")))
            throw lw::Exception(QStringLiteral("Unknown collection name: %1").arg(name));
        slot = TEzAggregableObjectCollection::Create(Provider(), name.mid(8));
        slot->Load();
    }
    return slot.get();
}
