// Portable text helpers. Any thread.
#include "Str.h"

#include <cstdio>
#include <vector>

namespace {
// The caller passes at most U+10FFFF. Examples: U+00E9 becomes C3 A9 and U+4E2D becomes E4 B8 AD.
void AppendUtf8(std::string& AOut, char32_t c) {
    if (c < 0x80) {
        AOut += static_cast<char>(c);
    } else if (c < 0x800) {
        AOut += static_cast<char>(0xC0 | (c >> 6));
        AOut += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        AOut += static_cast<char>(0xE0 | (c >> 12));
        AOut += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        AOut += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        AOut += static_cast<char>(0xF0 | (c >> 18));
        AOut += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        AOut += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        AOut += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Decodes one code point at APos; returns false (and advances one byte) on malformed input.
bool DecodeUtf8(std::string_view s, size_t& APos, char32_t& AOut) {
    unsigned char b = static_cast<unsigned char>(s[APos]);
    int extra;
    char32_t c;
    if (b < 0x80) { AOut = b; ++APos; return true; }
    // 0xC0 and 0xC1 are never accepted, since every sequence they start is overlong; leads above
    // 0xF4 are never accepted, since they start above U+10FFFF.
    if (b >= 0xC2 && b <= 0xDF) { extra = 1; c = b & 0x1F; }
    else if (b >= 0xE0 && b <= 0xEF) { extra = 2; c = b & 0x0F; }
    else if (b >= 0xF0 && b <= 0xF4) { extra = 3; c = b & 0x07; }
    else { ++APos; return false; }
    // The sequence needs bytes up to APos + extra, and that index must lie inside the text.
    if (APos + extra >= s.size()) {
        ++APos;
        return false;
    }
    for (int i = 1; i <= extra; ++i) {
        unsigned char t = static_cast<unsigned char>(s[APos + i]);
        if ((t & 0xC0) != 0x80) { ++APos; return false; }
        c = (c << 6) | (t & 0x3F);
    }
    const char32_t minimum[] = {0, 0x80, 0x800, 0x10000};
    // Rejects overlong forms, values above U+10FFFF and surrogates; for example, E0 80 80 decodes
    // to 0, below the 0x800 minimum for three bytes.
    if (c < minimum[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) { ++APos; return false; }
    // On failure only one byte is consumed, so the next byte is tried on its own. Truncated E4 B8
    // at the end therefore gives two U+FFFD characters.
    APos += extra + 1;
    AOut = c;
    return true;
}
} // namespace

bool IsValidUtf8(std::string_view ABytes) {
    size_t pos = 0;
    char32_t c;
    while (pos < ABytes.size())
        if (!DecodeUtf8(ABytes, pos, c)) return false;
    return true;
}

std::u16string Utf8ToUtf16(std::string_view AText) {
    std::u16string out;
    // Each input byte yields at most one code unit, since a four-byte sequence yields only two.
    out.reserve(AText.size());
    size_t pos = 0;
    while (pos < AText.size()) {
        char32_t c;
        if (!DecodeUtf8(AText, pos, c)) c = 0xFFFD;
        if (c >= 0x10000) {
            c -= 0x10000;
            // Example: U+1F600 minus 0x10000 is 0xF600, which gives the pair D83D DE00.
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string Utf16ToUtf8(std::u16string_view AText) {
    std::string out;
    // One UTF-16 unit needs at most three UTF-8 bytes, and a surrogate pair needs four for its two
    // units.
    out.reserve(AText.size() * 3);
    for (size_t i = 0; i < AText.size(); ++i) {
        char32_t c = AText[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < AText.size() && AText[i + 1] >= 0xDC00 &&
            AText[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (AText[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // A surrogate without its partner becomes U+FFFD, so the output is always well-formed
            // UTF-8.
            c = 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

std::string StrFormatV(const char* AFormat, va_list AArgs) {
    va_list copy;
    // The sizing pass consumes a va_list, so it works on a copy and AArgs stays usable for the
    // real write.
    va_copy(copy, AArgs);
    int n = std::vsnprintf(nullptr, 0, AFormat, copy);
    va_end(copy);
    // Both an empty result and a formatting error (negative count) give an empty string.
    if (n <= 0) return {};
    // One extra byte for the terminating NUL that vsnprintf writes.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), AFormat, AArgs);
    return std::string(buf.data(), static_cast<size_t>(n));
}

std::string StrFormat(const char* AFormat, ...) {
    va_list args;
    va_start(args, AFormat);
    std::string s = StrFormatV(AFormat, args);
    va_end(args);
    return s;
}

std::string LowerAscii(std::string_view AText) {
    std::string s(AText);
    // Bytes at or above 0x80 are left alone, so UTF-8 sequences pass through unchanged.
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string UpperAscii(std::string_view AText) {
    std::string s(AText);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool SameText(std::string_view A, std::string_view B) {
    // Compares lengths first, so strings of different length are never folded.
    return A.size() == B.size() && LowerAscii(A) == LowerAscii(B);
}

std::string TrimControl(std::string_view AText) {
    size_t b = 0, e = AText.size();
    while (b < e && static_cast<unsigned char>(AText[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(AText[e - 1]) <= 32) --e;
    return std::string(AText.substr(b, e - b));
}
