// Pure helpers of the HTTP client. Any thread.
#include "HttpUtil.h"

#include <cstdio>
#include <cstring>

#include "Str.h"

namespace {
// Index 0 is Sunday, matching the weekday FormatHttpDate computes.
const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The unreserved characters of RFC 3986, which PercentEncode never escapes.
bool IsUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
           c == '-' || c == '.' || c == '_' || c == '~';
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Case-insensitive: "nov" gives 11; an unknown name gives 0.
int MonthIndex(std::string_view AName) {
    for (int i = 0; i < 12; ++i)
        if (SameText(AName, kMonths[i])) return i + 1;
    return 0;
}

// The folder part of a path: everything up to and including its last '/'.
std::string PathFolder(const std::string& APath) {
    // "/a/b/c.txt" gives "/a/b/"; a path without any slash gives "/".
    size_t slash = APath.rfind('/');
    return slash == std::string::npos ? "/" : APath.substr(0, slash + 1);
}

// Removes "." and ".." segments of an absolute path.
std::string RemoveDotSegments(const std::string& APath) {
    // Each segment is taken with its leading slash: "/a/b/../c" is "/a", "/b", "/..", "/c", and
    // out becomes "/a", "/a/b", "/a", "/a/c".
    std::string out;
    size_t i = 0;
    while (i < APath.size()) {
        // Searching from i+1 skips the slash that starts the current segment.
        size_t next = APath.find('/', i + 1);
        std::string seg = APath.substr(i, next == std::string::npos ? std::string::npos : next - i);
        if (seg == "/..") {
            size_t cut = out.rfind('/');
            // With no slash left in out, everything is erased, so ".." above the root stays at the
            // root.
            out.erase(cut == std::string::npos ? 0 : cut);
            // A trailing "/.." or "/." keeps the trailing slash: "/a/b/.." gives "/a/".
            if (next == std::string::npos) out += "/";
        } else if (seg == "/.") {
            if (next == std::string::npos) out += "/";
        } else {
            out += seg;
        }
        if (next == std::string::npos) break;
        i = next;
    }
    return out.empty() ? "/" : out;
}
} // namespace

bool SplitUrl(const std::string& AUrl, TUrlParts& AParts) {
    size_t sep = AUrl.find("://");
    // sep 0 means an empty scheme, as in "://h".
    if (sep == std::string::npos || sep == 0) return false;
    AParts.Scheme = LowerAscii(AUrl.substr(0, sep));
    size_t hostStart = sep + 3;
    size_t hostEnd = AUrl.find_first_of("/?#", hostStart);
    if (hostEnd == std::string::npos) hostEnd = AUrl.size();
    AParts.Authority = AUrl.substr(hostStart, hostEnd - hostStart);
    if (AParts.Authority.empty()) return false;
    std::string rest = AUrl.substr(hostEnd);
    size_t hash = rest.find('#');
    if (hash != std::string::npos) rest.erase(hash);
    size_t q = rest.find('?');
    AParts.Path = rest.substr(0, q);
    AParts.Query = q == std::string::npos ? "" : rest.substr(q + 1);
    if (AParts.Path.empty()) AParts.Path = "/";
    return true;
}

std::string JoinUrl(const TUrlParts& AParts) {
    std::string s = AParts.Scheme + "://" + AParts.Authority + AParts.Path;
    if (!AParts.Query.empty()) s += "?" + AParts.Query;
    return s;
}

// Bytes from 0x80 up are escaped one by one: "a b%2Fé" gives "a%20b%2F%C3%A9".
std::string PercentEncode(std::string_view AText, std::string_view AKeep) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(AText.size());
    for (size_t i = 0; i < AText.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(AText[i]);
        // A '%' counts as an escape only with two hex digits after it; a lone "%" becomes "%25".
        bool escape = c == '%' && i + 2 < AText.size() && IsHex(AText[i + 1]) && IsHex(AText[i + 2]);
        // AKeep applies only to printable ASCII other than '%', so spaces, control and high bytes
        // are escaped even when listed.
        if (IsUnreserved(c) || escape || (c != '%' && c > ' ' && c < 0x7F && AKeep.find(static_cast<char>(c)) != std::string_view::npos)) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string ResolveUrl(const std::string& ABase, const std::string& ALocation) {
    std::string loc = TrimControl(ALocation);
    TUrlParts base, target;
    // An absolute Location is split and joined again, which lower-cases its scheme and drops its
    // fragment.
    if (SplitUrl(loc, target)) return JoinUrl(target);
    if (!SplitUrl(ABase, base)) return loc;
    // A network-path Location such as "//other/x" takes the base's scheme and is otherwise
    // returned as it stands.
    if (loc.rfind("//", 0) == 0) return base.Scheme + ":" + loc;
    size_t hash = loc.find('#');
    if (hash != std::string::npos) loc.erase(hash);
    target = base;
    size_t q = loc.find('?');
    std::string path = loc.substr(0, q);
    // A Location without a path or query keeps the base's query; one with a path but no query
    // drops it.
    target.Query = q == std::string::npos ? (path.empty() ? base.Query : "") : loc.substr(q + 1);
    if (path.empty()) path = base.Path;
    else if (path[0] != '/') path = PathFolder(base.Path) + path;
    target.Path = RemoveDotSegments(path);
    return JoinUrl(target);
}

std::string FormatHttpDate(TDateTime ALocal) {
    TDateTime utc = LocalToUtc(ALocal);
    TDateTimeParts p = DecodeDateTime(utc);
    int64_t days = static_cast<int64_t>(DateTimeToUnixMs(EncodeDateTime({p.Year, p.Month, p.Day})) / 86400000);
    // Days since 1970-01-01, shifted so 0 is Sunday: day 3 (1970-01-04) gives (3+7+4)%7 = 0,
    // Sunday; day -1 gives 10%7 = 3, Wednesday, since the +7 lifts a negative remainder.
    int weekday = static_cast<int>(((days % 7) + 7 + 4) % 7); // 1970-01-01 was a Thursday
    return StrFormat("%s, %02d %s %04d %02d:%02d:%02d GMT", kDays[weekday], p.Day, kMonths[p.Month - 1],
                     p.Year, p.Hour, p.Minute, p.Second);
}

TDateTime ParseHttpDate(std::string_view AText) {
    std::string s(AText);
    char mon[4] = {}, wk[10] = {};
    int d = 0, y = 0, h = 0, mi = 0, sec = 0;
    size_t comma = s.find(',');
    // Without a comma the whole text is scanned, which the asctime form needs.
    std::string tail = comma == std::string::npos ? s : s.substr(comma + 1);
    // %3s reads at most three characters into mon, which leaves room for the terminator.
    bool ok = std::sscanf(tail.c_str(), " %d %3s %d %d:%d:%d", &d, mon, &y, &h, &mi, &sec) == 6 || // RFC 1123
              std::sscanf(tail.c_str(), " %d-%3s-%d %d:%d:%d", &d, mon, &y, &h, &mi, &sec) == 6;   // RFC 850
    if (!ok) // asctime: "Sun Nov  6 08:49:37 1994"
        ok = std::sscanf(s.c_str(), "%9s %3s %d %d:%d:%d %d", wk, mon, &d, &h, &mi, &sec, &y) == 7;
    int m = MonthIndex(mon);
    if (!ok || m == 0) return 0;
    // Two-digit years: 00 to 69 become 2000 to 2069, 70 to 99 become 1970 to 1999, so "94" gives
    // 1994.
    if (y < 100) y += y < 70 ? 2000 : 1900;
    if (d < 1 || d > 31 || h > 23 || mi > 59 || sec > 60 || y < 1601 || y > 9999) return 0;
    // A leap second 60 passes the check and is stored as 59.
    return UtcToLocal(EncodeDateTime({y, m, d, h, mi, sec > 59 ? 59 : sec, 0}));
}

// Only the first field of that name counts; its value is the text after the colon, passed through
// TrimControl.
std::string HeaderValue(const std::string& ARawHeaders, std::string_view AName, bool* AFound) {
    if (AFound) *AFound = false;
    size_t pos = ARawHeaders.find('\n'); // skip the status line
    // The pos + 1 check ends the scan when the block ends with a newline.
    while (pos != std::string::npos && pos + 1 < ARawHeaders.size()) {
        size_t start = pos + 1;
        size_t end = ARawHeaders.find('\n', start);
        std::string line = ARawHeaders.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t colon = line.find(':');
        if (colon != std::string::npos && SameText(TrimControl(line.substr(0, colon)), AName)) {
            if (AFound) *AFound = true;
            return TrimControl(line.substr(colon + 1));
        }
        pos = end;
    }
    return {};
}

// "HTTP/1.1 206 Partial Content" gives 206; "HTTP/1.1 20" or a non-digit code gives 0.
int StatusCodeOf(std::string_view AStatusLine) {
    if (AStatusLine.substr(0, 5) != "HTTP/") return 0;
    size_t sp = AStatusLine.find(' ');
    if (sp == std::string_view::npos || sp + 4 > AStatusLine.size()) return 0;
    int code = 0;
    for (size_t i = sp + 1; i < sp + 4; ++i) {
        if (AStatusLine[i] < '0' || AStatusLine[i] > '9') return 0;
        code = code * 10 + (AStatusLine[i] - '0');
    }
    return code;
}

int64_t ParseLength(std::string_view AText) {
    // At most 18 digits keep v below 10^18, under the int64_t limit; signs, spaces and empty text
    // give -1.
    if (AText.empty() || AText.size() > 18) return -1;
    int64_t v = 0;
    for (char c : AText) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}
