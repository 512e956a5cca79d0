// The HTTP client against real servers on 127.0.0.1: nginx for well-behaved answers and the
// fault server for broken ones. The same suite runs against both backends.
#include "HttpClient.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "FileFun.h"
#include "HttpUtil.h"
#include "ServerHarness.h"
#include "TestUtil.h"

namespace {
// Byte i of the fault server's resource is i mod 251. A body read from the wrong offset therefore
// differs: byte 1000 is 247, not 0.
std::string Pattern(int64_t AStart, int64_t AEnd) { // the fault server's resource bytes
    std::string s;
    for (int64_t i = AStart; i < AEnd; ++i) s += static_cast<char>(i % 251);
    return s;
}

// Each test gets its own scratch folder and a new client. The server pair is one shared instance,
// and SetUp calls MarkLogs on it before every test.
class HttpClientTest : public ::testing::Test {
protected:
    TTestServers& S = TTestServers::Instance();
    TScratchDir Dir;
    THttpClient Http;
    void SetUp() override { S.MarkLogs(); }

    // Writes AContent to the nginx document root with a known modification time.
    std::string Publish(const std::string& AName, const std::string& AContent, TDateTime ATime) {
        std::string path = S.DocRoot() + AName;
        EXPECT_TRUE(WriteWholeFile(path, AContent));
        EXPECT_TRUE(SetFileModifiedTime(path, ATime));
        return path;
    }
    // GET into a file; returns the exception text ("" when none) and the file's content.
    std::string GetToFile(const std::string& AUrl, std::string& AContent, const std::string& APrefill = "",
                          int64_t APosition = 0) {
        std::string name = Dir / "out.bin";
        // The prefill is written first and then opened ReadWrite, so it survives. Get writes from
        // APosition.
        WriteWholeFile(name, APrefill);
        std::string error;
        {
            TFile f;
            EXPECT_TRUE(f.Open(name, TFile::TMode::ReadWrite));
            f.Seek(APosition);
            try {
                Http.Get(AUrl, f);
            } catch (const EHttpError& e) {
                error = e.what();
            }
        }
        AContent = ReadWholeFile(name);
        return error;
    }
};

// The time has whole seconds, because HTTP dates carry no finer part.
const TDateTime kFileTime = EncodeDateTime({2021, 6, 15, 10, 20, 30, 0});
} // namespace

TEST_F(HttpClientTest, HeadGivesLengthAndLastModified) {
    Publish("head.bin", std::string(12345, 'h'), kFileTime);
    Http.Head(S.NginxUrl("/head.bin"));
    EXPECT_EQ(Http.ResponseCode(), 200);
    EXPECT_EQ(Http.Response.ContentLength, 12345);
    EXPECT_DOUBLE_EQ(Http.Response.LastModified, kFileTime);
    ASSERT_EQ(S.NginxRequests(1).size(), 1u);
    EXPECT_EQ(S.NginxRequests()[0].rfind("HEAD /head.bin|", 0), 0u);
}

TEST_F(HttpClientTest, GetWritesAtThePositionAndCutsAfterTheBody) {
    Publish("body.txt", "NEW", kFileTime);
    std::string content;
    EXPECT_EQ(GetToFile(S.NginxUrl("/body.txt"), content, "0123456789", 4), "");
    // With the prefill "0123456789" and position 4, the body "NEW" overwrites bytes 4 to 6. The
    // file is cut right after the body, so "789" is gone.
    EXPECT_EQ(content, "0123NEW");
}

TEST_F(HttpClientTest, GetAsText) {
    Publish("text.txt", "星幕 text", kFileTime);
    EXPECT_EQ(Http.Get(S.NginxUrl("/text.txt")), "星幕 text");
}

TEST_F(HttpClientTest, RangeAsksForOneRange) {
    std::string all = Pattern(0, 5000);
    Publish("range.bin", all, kFileTime);
    // Range ends are inclusive: {100, 199} is 100 bytes, and it is sent as bytes=100-199.
    Http.Request.Ranges.push_back({100, 199});
    std::string content;
    EXPECT_EQ(GetToFile(S.NginxUrl("/range.bin"), content), "");
    EXPECT_EQ(Http.ResponseCode(), 206);
    EXPECT_EQ(content, all.substr(100, 100));
    EXPECT_NE(S.NginxRequests(1).at(0).find("|range=bytes=100-199|"), std::string::npos);
}

TEST_F(HttpClientTest, IfModifiedSinceGives304AsFailure) {
    Publish("ims.bin", "abc", kFileTime);
    Http.Request.LastModified = kFileTime;
    std::string content;
    // A 304 surfaces as an EHttpError whose text is the status line. Nothing is written, so the
    // empty prefill stays empty.
    EXPECT_EQ(GetToFile(S.NginxUrl("/ims.bin"), content), "HTTP/1.1 304 Not Modified");
    EXPECT_EQ(Http.ResponseCode(), 304);
    EXPECT_EQ(content, "");
    EXPECT_NE(S.NginxRequests(1).at(0).find("|ims=" + FormatHttpDate(kFileTime) + "|304"), std::string::npos);
    // An older local copy gets the body.
    Http.Request.LastModified = kFileTime - 1;
    EXPECT_EQ(GetToFile(S.NginxUrl("/ims.bin"), content), "");
    EXPECT_EQ(content, "abc");
}

TEST_F(HttpClientTest, NoIfModifiedSinceOrRangeUnlessSet) {
    std::string echo = Http.Get(S.FaultUrl("/echo"));
    EXPECT_EQ(echo.find("If-Modified-Since"), std::string::npos);
    EXPECT_EQ(echo.find("Range"), std::string::npos);
    Http.Request.LastModified = EncodeDateTime({2015, 3, 10, 14, 5, 9, 0});
    // One pair is formatted as bytes=start-end. The echo shows that neither header is sent unless
    // it was set.
    Http.Request.Ranges.push_back({5903, 50000});
    echo = Http.Get(S.FaultUrl("/echo"));
    EXPECT_NE(echo.find("If-Modified-Since: " + FormatHttpDate(Http.Request.LastModified) + "\r\n"), std::string::npos);
    EXPECT_NE(echo.find("Range: bytes=5903-50000\r\n"), std::string::npos);
}

TEST_F(HttpClientTest, UrlEncodingReachesFilesWithSpacesAndChinese) {
    Publish("星幕 文件 a+b.txt", "found", kFileTime);
    // Spaces and non-ASCII bytes become percent escapes of their UTF-8 bytes, while ?, & and =
    // stay as they are. The + in the file name is left alone, and nginx still finds the file.
    EXPECT_EQ(Http.Get(THttpClient::URLEncode(S.NginxUrl("/星幕 文件 a+b.txt"))), "found");
    std::string echo = Http.Get(THttpClient::URLEncode(S.FaultUrl("/echo/a b/星?q=x y&k=中")));
    EXPECT_EQ(echo.rfind("GET /echo/a%20b/%E6%98%9F?q=x%20y&k=%E4%B8%AD HTTP/1.1\r\n", 0), 0u) << echo;
}

TEST_F(HttpClientTest, WorkIsReportedPerChunkWithRunningTotals) {
    // Three full chunks plus 77 bytes must give at least four OnWork calls. The totals rise
    // strictly, end at the body size, and are reported on the calling thread.
    const size_t size = 3 * THttpClient::kChunkSize + 77;
    Publish("big.bin", std::string(size, 'b'), kFileTime);
    std::vector<int64_t> totals;
    std::thread::id caller = std::this_thread::get_id(), seen;
    Http.OnWork = [&](THttpClient* ASender, TWorkMode AMode, int64_t ATotal) {
        EXPECT_EQ(ASender, &Http);
        EXPECT_EQ(AMode, TWorkMode::wmRead);
        seen = std::this_thread::get_id();
        totals.push_back(ATotal);
    };
    std::string content;
    EXPECT_EQ(GetToFile(S.NginxUrl("/big.bin"), content), "");
    EXPECT_EQ(content.size(), size);
    ASSERT_GE(totals.size(), 4u);
    for (size_t i = 1; i < totals.size(); ++i) EXPECT_GT(totals[i], totals[i - 1]);
    EXPECT_EQ(totals.back(), static_cast<int64_t>(size));
    EXPECT_EQ(seen, caller);
}

TEST_F(HttpClientTest, SlowDripCompletesInSeveralChunks) {
    int calls = 0;
    Http.ReadTimeoutMs = 2000;
    Http.OnWork = [&](THttpClient*, TWorkMode, int64_t) { ++calls; };
    std::string content;
    EXPECT_EQ(GetToFile(S.FaultUrl("/drip/600"), content), "");
    EXPECT_EQ(content, Pattern(0, 600));
    // At least two calls show that the body arrived in more than one part.
    EXPECT_GE(calls, 2);
}

// Answers that make a request fail: the code and the message the caller sees.
struct TFailCase {
    const char* Method;
    const char* Path;
    bool Redirects;
    int Code;
    // Compared as a prefix of the error text. An empty prefix therefore matches any error, and
    // also no error at all.
    const char* Message; // the start of the message
};

class HttpClientFailTest : public HttpClientTest, public ::testing::WithParamInterface<TFailCase> {};

TEST_P(HttpClientFailTest, RaisesWithCodeAndMessage) {
    const TFailCase& c = GetParam();
    Http.HandleRedirects = c.Redirects;
    // The same 1500 ms appears in the "No data for" messages below.
    Http.ReadTimeoutMs = 1500;
    std::string url = S.FaultUrl(c.Path), error, content;
    if (std::string(c.Method) == "HEAD") {
        try {
            Http.Head(url);
        } catch (const EHttpError& e) {
            error = e.what();
        }
    } else {
        error = GetToFile(url, content);
    }
    EXPECT_EQ(error.substr(0, std::string(c.Message).size()), c.Message) << error;
    EXPECT_EQ(Http.ResponseCode(), c.Code);
}

// The chain of 15 redirects fails here, while RedirectsAreFollowedWhenAsked follows a chain of 14.
// With HandleRedirects off, a 302 is itself the error. /silent gives code 0 because no status line
// ever arrived.
INSTANTIATE_TEST_SUITE_P(
    Answers, HttpClientFailTest,
    ::testing::Values(TFailCase{"GET", "/status/404", false, 404, "HTTP/1.1 404 Status 404"},
                      TFailCase{"HEAD", "/status/500", false, 500, "HTTP/1.1 500 Status 500"},
                      TFailCase{"GET", "/status/500", true, 500, "HTTP/1.1 500 Status 500"},
                      TFailCase{"HEAD", "/always304", true, 304, "HTTP/1.1 304 Not Modified"},
                      TFailCase{"GET", "/always304", true, 304, "HTTP/1.1 304 Not Modified"},
                      TFailCase{"HEAD", "/head405/10", false, 405, "HTTP/1.1 405 Method Not Allowed"},
                      TFailCase{"GET", "/redirect/rel", false, 302, "HTTP/1.1 302 Found"},
                      TFailCase{"GET", "/redirect/chain/15", true, 302, "Too many redirects"},
                      TFailCase{"GET", "/redirect/loop", true, 302, "Too many redirects"},
                      TFailCase{"GET", "/cut/clean/4000", false, 200, "Connection closed after 2000 of 4000"},
                      TFailCase{"GET", "/cut/reset/4000", false, 200, ""},
                      TFailCase{"GET", "/chunked/cut/4000", false, 200, ""},
                      TFailCase{"GET", "/badrange/4000", false, 206, "The answer starts at byte"},
                      TFailCase{"GET", "/stall/4000", false, 200, "No data for 1500 ms"},
                      TFailCase{"GET", "/silent", false, 0, "No data for 1500 ms"}));

TEST_F(HttpClientTest, BrokenBodiesAlwaysRaise) {
    // The cases above with an empty expected message must still raise.
    std::string content;
    // The empty-prefix cases would pass even without an error, so this test checks that cut bodies
    // raise.
    EXPECT_NE(GetToFile(S.FaultUrl("/cut/reset/4000"), content), "");
}

TEST_F(HttpClientTest, ChunkedBodyWithoutItsLastChunkRaises) {
    if (RunningUnderWine())
        GTEST_SKIP() << "Wine's WinHTTP reports a chunked body cut before its last chunk as complete";
    std::string content;
    EXPECT_NE(GetToFile(S.FaultUrl("/chunked/cut/4000"), content), "");
}

TEST_F(HttpClientTest, RedirectsAreFollowedWhenAsked) {
    Publish("moved.txt", "from nginx", kFileTime);
    Http.HandleRedirects = true;
    EXPECT_EQ(Http.Get(S.FaultUrl("/redirect/rel")), Pattern(0, 1000));
    EXPECT_EQ(Http.Get(S.FaultUrl("/redirect/chain/14")), Pattern(0, 1000));
    // The query gives nginx's port and the file name, so the redirect leads to another server.
    EXPECT_EQ(Http.Get(S.FaultUrl("/redirect/port?" + std::to_string(S.NginxPort()) + "&moved.txt")), "from nginx");
    EXPECT_EQ(Http.ResponseCode(), 200);
}

TEST_F(HttpClientTest, ChunkedBodyWithoutLength) {
    std::string content;
    EXPECT_EQ(GetToFile(S.FaultUrl("/chunked/ok/4500"), content), "");
    EXPECT_EQ(content, Pattern(0, 4500));
    // A chunked body has no Content-Length, which shows as -1.
    EXPECT_EQ(Http.Response.ContentLength, -1);
}

TEST_F(HttpClientTest, WholeAnswerToARangeGoesToByteZero) {
    std::string content;
    Http.Request.Ranges.push_back({1000, 4000});
    // The server ignores the Range and answers 200 with the whole body. The client then writes
    // from byte 0, not from position 1000, so the 1500-byte prefill is fully overwritten.
    EXPECT_EQ(GetToFile(S.FaultUrl("/norange/4000"), content, std::string(1500, 'x'), 1000), "");
    EXPECT_EQ(Http.ResponseCode(), 200);
    EXPECT_EQ(content, Pattern(0, 4000));
}

TEST_F(HttpClientTest, NoLastModifiedGivesZero) {
    Http.Head(S.FaultUrl("/nolm/10"));
    EXPECT_EQ(Http.Response.LastModified, 0);
    Http.Head(S.FaultUrl("/file/10"));
    // The expected value moves the Unix time into local time by the offset that UtcToLocal applies
    // to 40000.
    EXPECT_DOUBLE_EQ(Http.Response.LastModified, UnixToDateTime(1425967509) + (UtcToLocal(40000) - 40000));
}

TEST_F(HttpClientTest, LengthAboveFourGiB) {
    Http.Head(S.FaultUrl("/biglen"));
    // The value is above 32 bits, so ContentLength holds a 64-bit length.
    EXPECT_EQ(Http.Response.ContentLength, 5000000000LL);
}

TEST_F(HttpClientTest, RefusedConnectionHasNoCode) {
    // The first request sets a nonzero code, so the later 0 shows that a refused connection resets
    // it.
    Http.Head(S.FaultUrl("/file/1"));
    std::string url = "http://127.0.0.1:1/x";
    EXPECT_THROW(Http.Head(url), EHttpError);
    EXPECT_EQ(Http.ResponseCode(), 0);
}

TEST_F(HttpClientTest, DisconnectFromAnotherThreadBreaksTheTransfer) {
    std::atomic<bool> started{false};
    // OnWork marks the start of the transfer. Disconnect is then called from the other thread
    // while the stalled Get is waiting.
    Http.OnWork = [&](THttpClient*, TWorkMode, int64_t) { started = true; };
    std::thread breaker([&] {
        while (!started) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Http.Disconnect();
    });
    std::string content;
    std::string error = GetToFile(S.FaultUrl("/stall/4000"), content);
    breaker.join();
    EXPECT_EQ(error, "Connection closed by Disconnect");
    // The next request opens a new connection and works.
    EXPECT_EQ(Http.Get(S.FaultUrl("/file/5")), Pattern(0, 5));
}
