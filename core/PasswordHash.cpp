/*
 * Hashes and checks passwords with libsodium and masks hashes in texts meant for people.
 * HashPassword and VerifyPassword both work on the UTF-8 bytes, so a password is hashed and
 * checked in the same form, and both make sure first that the library is initialised.
 */
#include "core/PasswordHash.h"

#include <sodium.h>

#include <QRegularExpression>
#include <stdexcept>

namespace core {

namespace {

void initialiseSodium() {
    // Runs once, on the first call. sodium_init returns 1 when the library was initialised before,
    // which is success too; a failure is remembered and makes each later call throw.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

}  // namespace

QString HashPassword(const QString& password) {
    initialiseSodium();
    const QByteArray utf8 = password.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0) {
        throw std::runtime_error("out of memory while hashing a password");
    }
    return QString::fromLatin1(hash);
}

bool VerifyPassword(const QString& storedHash, const QString& password) {
    initialiseSodium();
    const QByteArray hash = storedHash.toLatin1();
    // crypto_pwhash_STRBYTES counts the closing zero, so a text of that length or more cannot be a
    // hash of this form.
    if (hash.isEmpty() || hash.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray utf8 = password.toUtf8();
    return crypto_pwhash_str_verify(hash.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

QString HidePasswordHashes(const QString& text) {
    // libsodium's text form: "$argon2id$v=19$m=...,t=...,p=...$salt$hash".
    static const QRegularExpression hash(QStringLiteral("\\$argon2(?:id|i|d)\\$[^\\s'\"]*"));
    // Most texts hold no "$" and skip the search. The pattern stops at a blank or a quote, so the
    // SQL around a hash stays readable.
    if (!text.contains(QLatin1Char('$')))
        return text;
    return QString(text).replace(hash, QStringLiteral("********"));
}

}  // namespace core
