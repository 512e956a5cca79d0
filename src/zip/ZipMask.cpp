// Name masks over characters (not bytes), with a single backtracking point per "*" so that no
// mask takes more than (name length x mask length) steps. Any thread.
#include "ZipMask.h"

#include <vector>

#include "ZipConsts.h"

namespace {
// Ch is used for Literal only; Negate and Ranges are used for Set only.
struct TMaskItem {
    enum TKind { Literal, AnyChar, Star, Set } Kind = Literal;
    char32_t Ch = 0;
    bool Negate = false;
    std::vector<std::pair<char32_t, char32_t>> Ranges;
};

// Only A to Z fold. Both name and mask pass through Chars, so "[A-Z]" becomes "[a-z]" before
// parsing.
char32_t Fold(char32_t c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// UTF-8 to characters; a byte that starts no valid sequence stands for itself.
std::u32string Chars(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length (0xxxxxxx 1, 110xxxxx 2, 1110xxxx 3, 11110xxx 4). Any
        // other lead byte gets 0, which marks it invalid.
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        bool ok = len > 0 && i + static_cast<size_t>(len) <= s.size();
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        for (int k = 1; ok && k < len; ++k) {
            unsigned char t = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            ok = (t & 0xC0) == 0x80;
            c = (c << 6) | (t & 0x3F);
        }
        // On a bad sequence only the lead byte is emitted, and reading resumes at the next byte.
        // For example, 0xC3 followed by "A" yields 0xC3 and then "a".
        if (!ok) {
            out.push_back(b);
            ++i;
            continue;
        }
        out.push_back(Fold(c));
        i += static_cast<size_t>(len);
    }
    return out;
}

std::vector<TMaskItem> Parse(const std::u32string& m) {
    std::vector<TMaskItem> items;
    for (size_t i = 0; i < m.size(); ++i) {
        TMaskItem it;
        if (m[i] == '*') {
            // Repeated stars collapse into one, since they match the same names.
            if (!items.empty() && items.back().Kind == TMaskItem::Star) continue;
            it.Kind = TMaskItem::Star;
        } else if (m[i] == '?') {
            it.Kind = TMaskItem::AnyChar;
        } else if (m[i] == '[') {
            it.Kind = TMaskItem::Set;
            size_t j = i + 1;
            if (j < m.size() && m[j] == '!') it.Negate = true, ++j;
            for (; j < m.size() && m[j] != ']'; ++j) {
                // "a-z" is a range only if the character after "-" is not "]". So in "[a-]" the
                // "-" is an ordinary member, and "[]" matches nothing.
                if (j + 2 < m.size() && m[j + 1] == '-' && m[j + 2] != ']') {
                    it.Ranges.push_back({m[j], m[j + 2]});
                    j += 2;
                } else {
                    it.Ranges.push_back({m[j], m[j]});
                }
            }
            // A "[" without its "]" makes the whole mask unusable.
            if (j >= m.size()) throw EMaskError("Invalid mask");
            i = j;
        } else {
            it.Ch = m[i];
        }
        items.push_back(std::move(it));
    }
    return items;
}

bool MatchOne(const TMaskItem& AItem, char32_t c) {
    switch (AItem.Kind) {
    case TMaskItem::Literal: return AItem.Ch == c;
    case TMaskItem::AnyChar: return true;
    case TMaskItem::Set: {
        bool in = false;
        for (const auto& r : AItem.Ranges) in = in || (c >= r.first && c <= r.second);
        return in != AItem.Negate;
    }
    default: return false;
    }
}
} // namespace

bool MatchesMask(const std::string& AName, const std::string& AMask) {
    const std::vector<TMaskItem> items = Parse(Chars(AMask));
    const std::u32string name = Chars(AName);
    // starM and starN keep only the last star. On a mismatch the star takes one more name
    // character and matching restarts after it. For "*.txt" against "a.txt", "." fails on "a", the
    // star takes "a", and the rest matches.
    size_t n = 0, m = 0, starM = SIZE_MAX, starN = 0;
    while (n < name.size()) {
        if (m < items.size() && items[m].Kind == TMaskItem::Star) {
            starM = m++;
            starN = n;
        } else if (m < items.size() && MatchOne(items[m], name[n])) {
            ++m;
            ++n;
        } else if (starM != SIZE_MAX) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < items.size() && items[m].Kind == TMaskItem::Star) ++m;
    return m == items.size();
}
