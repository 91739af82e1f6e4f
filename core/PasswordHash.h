#pragma once

#include <QString>

// Passwords are kept only as salted, slow hashes (Argon2id through libsodium).
namespace core {

// A new hash of the password, in libsodium's self-describing text form.
QString HashPassword(const QString& password);

// True when the password matches the stored hash. An empty or malformed stored value
// matches nothing, so an account without a hash cannot be entered.
bool VerifyPassword(const QString& storedHash, const QString& password);

// The text with every password hash in it (a failed statement that writes or reads one)
// replaced by "********", so that no hash is shown or logged.
QString HidePasswordHashes(const QString& text);

}  // namespace core
