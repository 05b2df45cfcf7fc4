/*
 * Runs the Blowfish cipher on single blocks with one key schedule shared by the whole process.
 * SetKey works out a new State from the initial tables and the key and then replaces the shared
 * one, which EncryptBlock and DecryptBlock read. A new key therefore affects every later block,
 * whoever asks for it.
 */
#include "common/basBlowfish.h"
#include "common/basBlfArrays.h"
#include "common/basUnsignedWord.h"

#include <cstring>

namespace basBlowfish {

namespace {

struct State {
    uint32_t P[18] = {};
    uint32_t S[4][256] = {};
};

State& state()
{
    static State s;   // all zero until the first key schedule
    return s;
}

inline uint32_t F(const State& st, uint32_t x)
{
    const uint32_t a = x >> 24, b = (x >> 16) & 0xFF, c = (x >> 8) & 0xFF, d = x & 0xFF;
    return ((st.S[0][a] + st.S[1][b]) ^ st.S[2][c]) + st.S[3][d];
}

void encryptWords(const State& st, uint32_t& l, uint32_t& r)
{
    for (int i = 0; i < 16; ++i) {
        l ^= st.P[i];
        r ^= F(st, l);
        std::swap(l, r);
    }
    // Undoes the swap of the last round, which the cipher leaves out.
    std::swap(l, r);
    r ^= st.P[16];
    l ^= st.P[17];
}

void decryptWords(const State& st, uint32_t& l, uint32_t& r)
{
    // The same rounds with the subkeys taken backwards, 17 down to 2, then 1 and 0.
    for (int i = 17; i > 1; --i) {
        l ^= st.P[i];
        r ^= F(st, l);
        std::swap(l, r);
    }
    std::swap(l, r);
    r ^= st.P[1];
    l ^= st.P[0];
}

} // namespace

bool SetKey(const QByteArray& key)
{
    if (key.size() > 56 || key.isEmpty())
        return false;
    State st;
    std::memcpy(st.P, basBlfArrays::InitialP, sizeof st.P);
    std::memcpy(st.S, basBlfArrays::InitialS, sizeof st.S);
    const auto* k = reinterpret_cast<const uint8_t*>(key.constData());
    const qsizetype n = key.size();
    qsizetype j = 0;
    for (uint32_t& p : st.P) {
        uint32_t w = 0;
        for (int b = 0; b < 4; ++b) {
            w = (w << 8) | k[j];
            // A short key is repeated: the bytes 61 62 63 give the words 61626361, 62636162 and so
            // on.
            j = (j + 1) % n;
        }
        p ^= w;
    }
    // l and r carry over from one step to the next, through P and then the S-boxes, and each step
    // already uses the entries replaced before it, so the order of the loops is part of the
    // cipher.
    uint32_t l = 0, r = 0;
    for (int i = 0; i < 18; i += 2) {
        encryptWords(st, l, r);
        st.P[i] = l;
        st.P[i + 1] = r;
    }
    for (auto& box : st.S)
        for (int i = 0; i < 256; i += 2) {
            encryptWords(st, l, r);
            box[i] = l;
            box[i + 1] = r;
        }
    state() = st;
    return true;
}

void EncryptBlock(uint8_t block[8])
{
    uint32_t l = basUnsignedWord::WordFromBytes(block), r = basUnsignedWord::WordFromBytes(block + 4);
    encryptWords(state(), l, r);
    basUnsignedWord::WordToBytes(l, block);
    basUnsignedWord::WordToBytes(r, block + 4);
}

void DecryptBlock(uint8_t block[8])
{
    uint32_t l = basUnsignedWord::WordFromBytes(block), r = basUnsignedWord::WordFromBytes(block + 4);
    decryptWords(state(), l, r);
    basUnsignedWord::WordToBytes(l, block);
    basUnsignedWord::WordToBytes(r, block + 4);
}

} // namespace basBlowfish
