// URL encoding and resolution, HTTP dates and header fields of the HTTP client.
#include "HttpUtil.h"

#include <gtest/gtest.h>

#include "HttpClient.h"

// The cases show the rules: an existing %20 is kept, the invalid %zz becomes %25zz, a bare host
// gets "/", a fragment is dropped, and characters such as " < > | { } are escaped.
TEST(HttpUtil, UrlEncodeKeepsSeparatorsAndEscapes) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://h/a b/c.txt", "http://h/a%20b/c.txt"},
        {"http://h:81/星幕/x.dll?key=AB 1&v=中", "http://h:81/%E6%98%9F%E5%B9%95/x.dll?key=AB%201&v=%E4%B8%AD"},
        {"http://h/already%20done/%zz", "http://h/already%20done/%25zz"},
        {"http://h/Lantide/release/Update.xml?key=0A9Z", "http://h/Lantide/release/Update.xml?key=0A9Z"},
        {"http://h", "http://h/"},
        {"http://h/p#frag", "http://h/p"},
        {"https://h/a\"<>|{}", "https://h/a%22%3C%3E%7C%7B%7D"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(THttpClient::URLEncode(in), out) << in;
}

// A relative location replaces the last path segment and .. goes up one level. A leading / keeps
// the host and port, // keeps only the scheme, and a bare query keeps the whole path.
TEST(HttpUtil, ResolveLocation) {
    const char* base = "http://127.0.0.1:80/dir/sub/page?x=1";
    const std::pair<const char*, const char*> cases[] = {
        {"other", "http://127.0.0.1:80/dir/sub/other"},
        {"../file/1000", "http://127.0.0.1:80/dir/file/1000"},
        {"/abs?q=2", "http://127.0.0.1:80/abs?q=2"},
        {"//host2/p", "http://host2/p"},
        {"https://x.example/y", "https://x.example/y"},
        {"?only=query", "http://127.0.0.1:80/dir/sub/page?only=query"},
    };
    for (const auto& [loc, out] : cases) EXPECT_EQ(ResolveUrl(base, loc), out) << loc;
}

// FormatHttpDate takes local time and prints GMT. ParseHttpDate reads three date formats back into
// local time and gives 0 for an empty or unreadable date.
TEST(HttpUtil, HttpDatesRoundTrip) {
    TDateTime utc = EncodeDateTime({1994, 11, 6, 8, 49, 37, 0});
    TDateTime local = UtcToLocal(utc);
    EXPECT_EQ(FormatHttpDate(local), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_DOUBLE_EQ(ParseHttpDate("Sun, 06 Nov 1994 08:49:37 GMT"), local);
    EXPECT_DOUBLE_EQ(ParseHttpDate("Sunday, 06-Nov-94 08:49:37 GMT"), local);
    EXPECT_DOUBLE_EQ(ParseHttpDate("Sun Nov  6 08:49:37 1994"), local);
    EXPECT_EQ(ParseHttpDate(""), 0);
    EXPECT_EQ(ParseHttpDate("yesterday"), 0);
}

// Header names match regardless of case, and found tells an empty value apart from a missing
// field. StatusCodeOf gives 0 for a line it can't read, and ParseLength gives -1 for trailing
// junk.
TEST(HttpUtil, HeaderFields) {
    std::string raw = "HTTP/1.1 206 Partial\r\ncontent-length: 12\r\nContent-Range: bytes 5-16/100\r\n";
    bool found = false;
    EXPECT_EQ(HeaderValue(raw, "Content-Length", &found), "12");
    EXPECT_TRUE(found);
    EXPECT_EQ(HeaderValue(raw, "Last-Modified", &found), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(StatusCodeOf("HTTP/1.1 206 Partial"), 206);
    EXPECT_EQ(StatusCodeOf("garbage"), 0);
    EXPECT_EQ(ParseLength("5000000000"), 5000000000LL);
    EXPECT_EQ(ParseLength("-1"), -1);
    EXPECT_EQ(ParseLength("12a"), -1);
}
