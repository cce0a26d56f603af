/*
 * Builds a database holding the schema, the demo documents and a company row, and puts a data
 * provider and a collection provider on top of it. The connection is opened and filled first, then
 * the provider loads its metadata from it, and last the collection provider is made on the data
 * provider and handed back to it. Those two therefore point at each other, and teardown has to
 * undo the link first. Benchmarks then store invoices of a chosen length and reopen them by the
 * returned ID.
 */
#pragma once

// A demo database in memory with the document classes and stored invoices,
// shared by the document benchmarks.
#include "objmodel/collections/CollectionProvider.h"
#include "objmodel/core/EZDataProvider.h"
#include "objmodel/collections/EzAggregableObject.h"
#include "objmodel/collections/EzAggregableObjectCollection.h"
#include "objmodel/core/EzPropertyPath.h"
#include "platform/db/Command.h"
#include "platform/db/Connection.h"
#include "platform/db/embedded/EmbeddedServer.h"
#include "schema/ledger/Documents.h"
#include "schema/embedded/EmbeddedSchema.h"

#include <map>
#include <memory>

namespace bench {

using namespace lw::db;

class TBenchCollectionProvider : public TCollectionProvider {
public:
    using TCollectionProvider::TCollectionProvider;
    TEzAggregableObjectCollection* GetCollection(const QString& name) override
    {
        // The slot is keyed by the full name, so a second request for that name returns the loaded
        // collection without reading again. The map keeps ownership and callers get a plain
        // pointer that dies with this provider.
        auto& slot = FCollections[name];
        if (!slot) {
            // Only the text after the first dot names the class: "A.B" gives "B". Without a dot
            // indexOf returns -1, so mid(0) keeps the whole name.
            slot = TEzAggregableObjectCollection::Create(Provider(), name.mid(name.indexOf(QLatin1Char('.')) + 1));
            slot->Load();
        }
        return slot.get();
    }

private:
    std::map<QString, std::unique_ptr<TEzAggregableObjectCollection>> FCollections;
};

struct Database {
    // Declared first so that it is destroyed last, after the provider that was built on it.
    std::unique_ptr<Connection> Conn;
    std::unique_ptr<TEZDataProvider> Provider;
    std::unique_ptr<TBenchCollectionProvider> Collections;

    // In memory, or in the file of database "Bench" in an embedded server folder.
    explicit Database(const QString& serverFolder = QString())
    {
        auto driver = lw::schema::MakeDriver();
        if (serverFolder.isEmpty()) {
            Conn = std::make_unique<Connection>(driver);
            Conn->Open(QStringLiteral("Initial Catalog=:memory:"));
        } else {
            lw::db::embedded::EmbeddedServer::CreateServer(serverFolder);
            lw::db::embedded::EmbeddedServer::CreateDatabase(serverFolder, QStringLiteral("Bench"));
            driver->SetTrustedOwner(true);
            Conn = std::make_unique<Connection>(driver);
            ConnectionParams params;
            params.Server = serverFolder;
            params.Database = QStringLiteral("Bench");
            params.UserName = QStringLiteral("bench");
            Conn->Open(params);
        }
        lw::schema::CreateTables(*Conn);
        lw::schema::AddDocumentDemoData(*Conn);
        Command command(*Conn);
        command.SetCommandText(QStringLiteral("INSERT INTO COMPANY (ID, NAME) VALUES (1, 'Bench')"));
        command.Execute();
        Provider = std::make_unique<TEZDataProvider>(*Conn);
        Provider->LoadMetadata();
        Collections = std::make_unique<TBenchCollectionProvider>(Provider.get());
        Provider->SetCollectionProvider(Collections.get());
    }
    ~Database()
    {
        // The provider must let go of the collections before they are freed, and the collections
        // go before the provider they were created with.
        Provider->SetCollectionProvider(nullptr);
        Collections.reset();
        Provider.reset();
    }

    // A stored invoice of `lines` lines (quantity 1..7, price, taxed at 8.25%).
    Variant Invoice(int lines)
    {
        auto invoice = TEzAggregableObject::Create(Provider.get(), QStringLiteral("CDEInvoice"));
        GetPropertyByPath(invoice.get(), QStringLiteral("Document.Number"))->SetValue("B-1");
        GetPropertyByPath(invoice.get(), QStringLiteral("Document.Date"))->SetValue(Variant::FromDate(46000));
        GetPropertyByPath(invoice.get(), QStringLiteral("TermsID"))->SetValue(3);
        auto* details = invoice->GetPropertyByName(QStringLiteral("Details"))->GetAsCollection();
        for (int i = 0; i < lines; ++i) {
            TEzAggregableObject* line = details->AddNew();
            line->GetPropertyByName(QStringLiteral("Quantity"))->SetValue(Currency::FromInt(i % 7 + 1));
            line->GetPropertyByName(QStringLiteral("Price"))->SetValue(Currency::FromRaw(123456 + i));
            line->GetPropertyByName(QStringLiteral("TaxCodeID"))->SetValue(1);
        }
        // Saved before the ID is read, since callers use that ID to open the stored invoice
        // through another object.
        invoice->Save(0);
        return invoice->GetObjectID();
    }
};

}  // namespace bench
