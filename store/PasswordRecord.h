#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The start-up password is stored as "pbkdf2-sha256$<count>$<salt hex>$<digest hex>". Older stores
// hold the password itself in plain text; those values are still accepted until they are replaced.
namespace nuvela::password {

inline constexpr int RecordIterations = 100000;
// Counts up to this are checked; a larger one was written by no program of ours, and checking an
// entry against it could take minutes.
inline constexpr int MaximumIterations = 4 * RecordIterations;
inline constexpr int SaltLength = 16;
inline constexpr int DigestLength = 32;

// Records are made and checked by OpenSSL, in a module loaded when first needed. Why they can be
// neither made nor checked now (the module could not be loaded); nothing when they can. Then no
// record is made, and none matches any entry.
std::optional<QString> recordProblem();

// PBKDF2 with HMAC-SHA-256; nothing when OpenSSL refuses (for example a count below 1).
std::optional<QByteArray> deriveKey(const QByteArray& password, const QByteArray& salt, int iterations, int length);

// A record with a fresh random salt, or nothing when no random salt or digest could be had.
std::optional<QString> makeRecord(const QString& password);

// Whether a stored value has the record form; any other non-empty value is a plain-text password.
bool isRecord(const QString& stored);

// A record whose count is above MaximumIterations.
bool isDamagedRecord(const QString& stored);

// The empty entry never matches; a record is checked by its digest, plain text by exact equality.
// A damaged record matches nothing, and is not checked at all.
bool verify(const QString& entry, const QString& stored);

} // namespace nuvela::password
