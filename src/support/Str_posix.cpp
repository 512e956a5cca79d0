// Code pages through iconv, with the code pages a Windows system would have configured
// (XINGMU_ACP, XINGMU_OEMCP; 936 when unset). Any thread.
#include "Str.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {
unsigned EnvCodePage(const char* AName) {
    const char* v = std::getenv(AName);
    if (v && *v) {
        // Text that does not parse, or parses to 0, falls back to 936; for example "abc" gives 936
        // and "1252" gives 1252.
        unsigned cp = static_cast<unsigned>(std::strtoul(v, nullptr, 10));
        if (cp) return cp;
    }
    return 936;
}

std::string IconvName(unsigned ACodePage) {
    switch (ACodePage) {
    case 65001: return "UTF-8";
    case 936: return "CP936";
    case 1252: return "CP1252";
    case 437: return "CP437";
    case 850: return "CP850";
    case 932: return "CP932";
    case 950: return "CP950";
    case 949: return "CP949";
    // Any other number becomes "CP" and its digits, for example 1251 gives "CP1251". If iconv does
    // not know that name, Convert returns its input unchanged.
    default: return "CP" + std::to_string(ACodePage);
    }
}

// Converts with iconv; an unconvertible byte or character becomes '?' and conversion goes on.
std::string Convert(std::string_view AIn, const std::string& AFrom, const std::string& ATo,
                    size_t ASkipUnit) {
    iconv_t cd = iconv_open(ATo.c_str(), AFrom.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::string(AIn);
    std::string out;
    // Four bytes per input byte plus slack, enough for most conversions; E2BIG below grows the
    // buffer when it is not.
    out.resize(AIn.size() * 4 + 16);
    char* in = const_cast<char*>(AIn.data());
    size_t inLeft = AIn.size();
    char* dst = out.data();
    size_t outLeft = out.size();
    while (inLeft > 0) {
        size_t r = iconv(cd, &in, &inLeft, &dst, &outLeft);
        // Any result other than -1 means iconv consumed all of the input.
        if (r != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) {
            // The buffer may move when resized, so the write position is kept as an offset and
            // rebuilt from it.
            size_t used = static_cast<size_t>(dst - out.data());
            out.resize(out.size() * 2);
            dst = out.data() + used;
            outLeft = out.size() - used;
            continue;
        }
        // EILSEQ or EINVAL: replace one unit of input and go on.
        if (outLeft < 1) {
            size_t used = static_cast<size_t>(dst - out.data());
            out.resize(out.size() * 2);
            dst = out.data() + used;
            outLeft = out.size() - used;
        }
        *dst++ = '?';
        --outLeft;
        size_t skip = ASkipUnit;
        if (ASkipUnit == 0) { // UTF-8 input: skip the whole malformed or unmappable sequence
            unsigned char b = static_cast<unsigned char>(*in);
            // The lead byte gives the sequence length: C3 skips 2, E4 skips 3, F0 skips 4, and a
            // stray continuation byte skips 1.
            skip = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
        }
        // Keeps the skip inside the input when a sequence is cut off at the end.
        if (skip > inLeft) skip = inLeft;
        in += skip;
        inLeft -= skip;
    }
    // Trims the unused tail of the oversized buffer.
    out.resize(static_cast<size_t>(dst - out.data()));
    iconv_close(cd);
    return out;
}
} // namespace

unsigned SystemAnsiCodePage() { return EnvCodePage("XINGMU_ACP"); }
unsigned SystemOemCodePage() { return EnvCodePage("XINGMU_OEMCP"); }

std::string CodePageToUtf8(std::string_view ABytes, unsigned ACodePage) {
    if (ABytes.empty() || ACodePage == 65001) return std::string(ABytes);
    // Code-page input skips one byte per bad unit, then conversion resumes at the next byte.
    return Convert(ABytes, IconvName(ACodePage), "UTF-8", 1);
}

std::string Utf8ToCodePage(std::string_view AText, unsigned ACodePage) {
    if (AText.empty() || ACodePage == 65001) return std::string(AText);
    // A skip unit of 0 makes Convert skip whole UTF-8 sequences.
    return Convert(AText, "UTF-8", IconvName(ACodePage), 0);
}
