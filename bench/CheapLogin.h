#pragma once

// A login whose password check costs next to nothing, for benches that time a whole
// log-in. The server verifies with the cost stored in the hash, so a hash written at the
// password library's least cost is checked at that cost; the program itself always writes
// hashes at the interactive cost.
#include "platform/db/embedded/EmbeddedServer.h"

#include <QDir>
#include <QFile>
#include <sodium.h>
#include <sqlite3.h>

#include <stdexcept>

namespace bench {

// Rewrites the stored hash of an existing `login` of the server folder at the least cost;
// raises unless the server then accepts `password` for it.
inline void WriteCheapLogin(const QString& folder, const QString& login, const QString& password)
{
    if (sodium_init() < 0)
        throw std::runtime_error("the password library did not start");
    const QByteArray secret = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, secret.constData(), size_t(secret.size()), crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0)
        throw std::runtime_error("the password could not be hashed");
    // The server's login store (EmbeddedServer.cpp).
    const QByteArray store = QFile::encodeName(QDir(folder).filePath(QStringLiteral("logins.lwsys")));
    sqlite3* db = nullptr;
    sqlite3_stmt* update = nullptr;
    const char* const sql = "UPDATE LOGINS SET PASSWORD_HASH = ?1 WHERE LOGIN_NAME = ?2";
    bool written = sqlite3_open_v2(store.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
                   && sqlite3_prepare_v2(db, sql, -1, &update, nullptr) == SQLITE_OK;
    if (written) {
        const QByteArray name = login.toUtf8();
        sqlite3_bind_text(update, 1, hash, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(update, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
        written = sqlite3_step(update) == SQLITE_DONE && sqlite3_changes(db) == 1;
    }
    sqlite3_finalize(update);
    sqlite3_close_v2(db);
    if (!written || !lw::db::embedded::EmbeddedServer::VerifyLogin(folder, login, password))
        throw std::runtime_error("the cheap login could not be written");
}

}  // namespace bench
