#pragma once

namespace lw::db {
class Connection;
}

// Turns an open connection into a logged-in program: the object-model provider with
// its metadata and representations, the collection provider, the business gateway,
// the security object, the current employee and its company, the settings trees and
// the access check. What it makes goes to the application manager as it is made.
class TAccountingLoader {
public:
    explicit TAccountingLoader(lw::db::Connection& connection) : FConnection(connection) {}

    bool Load();
    bool LoadProviders();
    bool CreateBusinessRule();
    bool EnsureCompany();

private:
    lw::db::Connection& FConnection;
};
