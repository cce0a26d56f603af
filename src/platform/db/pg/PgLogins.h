#pragma once

#include "platform/db/ServerInfo.h"
#include "platform/db/pg/PgAddress.h"

struct pg_conn;

namespace lw::db::pg {

// The server's logins as PostgreSQL roles that may log in, on a connection the caller keeps
// open (a session's: the changes are part of its transaction). A login is given CONNECT on
// the database; a password reaches the server only as its SCRAM verifier.
class PgLoginStore final : public LoginStore {
public:
    // address: the server a password is verified on, empty for the connection's; database: the
    // one the logins are given CONNECT on and verified against, empty for the connection's.
    explicit PgLoginStore(pg_conn* connection, PgAddress address = {}, QString database = {});

    State StateOf(const QString& login) override;
    void Add(const QString& login) override;
    // True only when the server checked the password and accepted it.
    bool Verify(const QString& login, const QString& password) override;
    void SetPassword(const QString& login, const QString& password) override;
    void Drop(const QString& login) override;

private:
    QString Role(const QString& login);   // the quoted role name; raises for an empty login
    void Create(const QString& role);
    void GrantConnect(const QString& role);

    pg_conn* FConnection;
    PgAddress FAddress;
    QString FDatabase;
};

}  // namespace lw::db::pg
