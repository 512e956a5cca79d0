// SHA-256 (FIPS 180-4), streaming over a file in blocks. Any thread.
#include "Sha256.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

#include "File.h"

namespace {
// The 64 round constants; Compress adds kK[i] in round i, so the order of the table is the order
// of the rounds.
constexpr uint32_t kK[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// Every call passes n from 2 to 25, so neither shift reaches 32, which is undefined for a 32-bit
// value.
uint32_t Rotr(uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

class TSha256 {
public:
    // Bytes gather in FBlock, and each time it reaches 64 the block is compressed and refilled
    // from the start. Example: 100 bytes into an empty block compress once and leave FUsed at 36
    // for the next call.
    void Update(const unsigned char* AData, size_t ALength) {
        FTotal += ALength;
        while (ALength > 0) {
            size_t take = std::min(ALength, 64 - FUsed);
            std::copy(AData, AData + take, FBlock.begin() + static_cast<std::ptrdiff_t>(FUsed));
            FUsed += take;
            AData += take;
            ALength -= take;
            if (FUsed == 64) {
                Compress();
                FUsed = 0;
            }
        }
    }

    std::string HexDigest() {
        // Taken before padding, because the padding bytes below also go through Update and raise
        // FTotal.
        const uint64_t bits = FTotal * 8;
        unsigned char pad = 0x80;
        Update(&pad, 1);
        unsigned char zero = 0;
        while (FUsed != 56) Update(&zero, 1);
        unsigned char len[8];
        // Bit count stored big-endian; 3 input bytes give 24 in the last byte and zeros in the
        // seven before it.
        for (int i = 0; i < 8; ++i) len[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
        Update(len, 8);
        static const char kHex[] = "0123456789abcdef";
        std::string out;
        // Each state word gives eight hex digits, high nibble first. The padding has changed the
        // state, so a digest is taken once per object.
        for (uint32_t h : FState)
            for (int i = 28; i >= 0; i -= 4) out += kHex[(h >> i) & 15];
        return out;
    }

private:
    void Compress() {
        uint32_t w[64];
        // Message schedule: the block read as sixteen big-endian words, then extended to 64 from
        // earlier entries.
        for (int i = 0; i < 16; ++i)
            w[i] = static_cast<uint32_t>(FBlock[4 * i]) << 24 | static_cast<uint32_t>(FBlock[4 * i + 1]) << 16 |
                   static_cast<uint32_t>(FBlock[4 * i + 2]) << 8 | FBlock[4 * i + 3];
        for (int i = 16; i < 64; ++i) {
            uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
            uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        // The rounds work on a copy, so the state before the rounds is still there to be added at
        // the end.
        std::array<uint32_t, 8> v = FState;
        for (int i = 0; i < 64; ++i) {
            uint32_t t1 = v[7] + (Rotr(v[4], 6) ^ Rotr(v[4], 11) ^ Rotr(v[4], 25)) + ((v[4] & v[5]) ^ (~v[4] & v[6])) +
                          kK[i] + w[i];
            uint32_t t2 = (Rotr(v[0], 2) ^ Rotr(v[0], 13) ^ Rotr(v[0], 22)) + ((v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]));
            // Each round moves every word one place down; only the first and fifth take new
            // values.
            v = {t1 + t2, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
        }
        for (int i = 0; i < 8; ++i) FState[i] += v[i];
    }

    std::array<uint32_t, 8> FState{0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                   0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::array<unsigned char, 64> FBlock{};
    size_t FUsed = 0;
    uint64_t FTotal = 0;
};
} // namespace

std::string Sha256Hex(std::string_view ABytes) {
    TSha256 h;
    h.Update(reinterpret_cast<const unsigned char*>(ABytes.data()), ABytes.size());
    return h.HexDigest();
}

std::string Sha256FileHex(const std::string& AFileName) {
    TFile f;
    if (!f.Open(AFileName, TFile::TMode::Read)) return {};
    TSha256 h;
    // Reads 64 KiB at a time. A failed read gives an empty string, but an empty file still yields
    // the digest of no bytes.
    std::vector<unsigned char> buf(1 << 16);
    for (;;) {
        int64_t n = f.Read(buf.data(), static_cast<int64_t>(buf.size()));
        if (n < 0) return {};
        if (n == 0) break;
        h.Update(buf.data(), static_cast<size_t>(n));
    }
    return h.HexDigest();
}
