// Pure helpers of the HTTP client: URL parts, encoding and resolution, HTTP dates, header
// fields. No state; any thread.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "DateTime.h"

struct TUrlParts {
    std::string Scheme;    // lower case, "http" or "https" for the client
    std::string Authority; // host[:port]
    std::string Path;      // from the first '/' up to '?' or '#', "/" when empty
    std::string Query;     // without the '?', empty when none
};

// Splits an absolute URL; false when it has no scheme or host.
bool SplitUrl(const std::string& AUrl, TUrlParts& AParts);
std::string JoinUrl(const TUrlParts& AParts);

// Percent-encodes the bytes of one URL part; '%' followed by two hex digits is kept as an
// escape, and so are the characters in AKeep besides the unreserved ones.
std::string PercentEncode(std::string_view AText, std::string_view AKeep);

// The absolute address a Location value points to, seen from ABase.
std::string ResolveUrl(const std::string& ABase, const std::string& ALocation);

// "Sun, 06 Nov 1994 08:49:37 GMT" for a local date-time; parsing gives a local date-time or 0.
std::string FormatHttpDate(TDateTime ALocal);
TDateTime ParseHttpDate(std::string_view AText);

// The value of the first header field of that name (case-insensitive) in a raw header block
// ("Name: value" lines after the status line); AFound tells whether it was there.
std::string HeaderValue(const std::string& ARawHeaders, std::string_view AName, bool* AFound = nullptr);
// The status code of a status line, 0 when it is not one.
int StatusCodeOf(std::string_view AStatusLine);
// A non-negative decimal number of up to 18 digits; -1 for anything else.
int64_t ParseLength(std::string_view AText);
