#pragma once
// The Blowfish block cipher with one key schedule per process.
#include <QByteArray>
#include <cstdint>

namespace basBlowfish {

// Runs the key schedule; a key of more than 56 bytes (or none) is refused and
// the current state stays in force.
bool SetKey(const QByteArray& key);
// One 8-byte block, in place.
void EncryptBlock(uint8_t block[8]);
void DecryptBlock(uint8_t block[8]);

} // namespace basBlowfish
