#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <memory>

namespace lw::schema {

// What making a database asks of its server: the back end implements it.
class ServerAdmin {
public:
    virtual ~ServerAdmin() = default;
    // Raises when the server has a database of that name.
    virtual void RefuseExisting(const QString& database) = 0;
    // A new, empty database under a working name; what a stopped creation left under that
    // name goes first.
    virtual void CreateWorking(const QString& working) = 0;
    // Removes a database made under a working name; never raises.
    virtual void DropWorking(const QString& working) = 0;
    // A connection to a database as its owner, for building it.
    virtual std::unique_ptr<db::Connection> ConnectOwner(const QString& database, const QString& login) = 0;
    // Gives the complete working database its name in one step; raises, leaving it as it
    // is, when the name is taken.
    virtual void Publish(const QString& working, const QString& database) = 0;
    // The back end's own objects a database needs before its tables (extensions, aggregates)
    // and after them (references to tables made later, triggers); inside the creation's transaction,
    // PrepareDatabase as its first statement.
    virtual void PrepareDatabase(db::Connection& connection) { (void)connection; }
    virtual void CompleteTables(db::Connection& connection) { (void)connection; }
    // Makes the server login, or gives an existing one a new password.
    virtual void SetLogin(const QString& login, const QString& password) = 0;
};

}  // namespace lw::schema
