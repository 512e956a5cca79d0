// The file downloader against real servers on 127.0.0.1: staging files, 304 handling, four
// attempts with their log lines, resuming, and the safe forms of completion.
#include "UIdHttp.h"

#include <gtest/gtest.h>

#include "DateTime.h"
#include "FileFun.h"
#include "HttpUtil.h"
#include "ServerHarness.h"
#include "TestUtil.h"

namespace {
std::string Pattern(int64_t AStart, int64_t AEnd) { // the fault server's resource bytes
    std::string s;
    for (int64_t i = AStart; i < AEnd; ++i) s += static_cast<char>(i % 251);
    return s;
}

std::string LogFile() { return GetAppFolder() + "log" + PathDelim + FormatDateStamp(Now()) + ".LOG"; }

size_t LogSize() {
    std::string s = ReadWholeFile(LogFile());
    return s == "<missing>" ? 0 : s.size();
}

// Log lines written since AMark that contain AText.
int CountLogLines(size_t AMark, const std::string& AText) {
    std::string s = AnsiToUtf8(ReadWholeFile(LogFile()).substr(AMark));
    int n = 0;
    for (size_t at = s.find(AText); at != std::string::npos; at = s.find(AText, at + 1)) ++n;
    return n;
}

TDateTime FileTime(const std::string& AName) {
    TDateTime t = 0;
    int64_t size = 0;
    GetFileTimeAndSize(AName, t, size);
    return t;
}

const TDateTime kServerTime = EncodeDateTime({2021, 6, 15, 10, 20, 30, 0});

class UIdHttpTest : public ::testing::Test {
protected:
    TTestServers& S = TTestServers::Instance();
    TScratchDir Dir;
    TIdHttp2 Http;
    size_t LogMark = 0;
    std::vector<int> Progresses;
    void SetUp() override {
        S.MarkLogs();
        LogMark = LogSize();
        Http.ReadTimeoutMs = 3000;
        Http.OnWork = [this](THttpClient*, TWorkMode, int64_t) { Progresses.push_back(Http.Progress()); };
    }
    void Publish(const std::string& AName, const std::string& AContent) {
        ASSERT_TRUE(WriteWholeFile(S.DocRoot() + AName, AContent));
        ASSERT_TRUE(SetFileModifiedTime(S.DocRoot() + AName, kServerTime));
    }
    // A partial file and a state file as an interrupted call leaves them.
    void Interrupted(const std::string& ATarget, const std::string& APart, int64_t ADownSize, const std::string& ADate) {
        ASSERT_TRUE(WriteWholeFile(ChangeFileExt(ATarget, ".tmp"), APart));
        ASSERT_TRUE(WriteWholeFile(ChangeFileExt(ATarget, ".downfile"),
                                   "date=" + ADate + "\r\nDownSize=" + std::to_string(ADownSize) + "\r\nSize=50000\r\n"));
    }
};
} // namespace

TEST_F(UIdHttpTest, DownloadsIntoPlaceAndLeavesNoStagingFiles) {
    Publish("deploy.dll", Pattern(0, 3000));
    std::string target = Dir / "sub" + PathDelim + "deploy.dll";
    EXPECT_TRUE(Http.DownFile(S.NginxUrl("/deploy.dll"), target, false));
    EXPECT_TRUE(ReadWholeFile(target) == Pattern(0, 3000));
    EXPECT_FALSE(FileExists(Dir / "sub" + PathDelim + "deploy.tmp"));
    EXPECT_FALSE(FileExists(Dir / "sub" + PathDelim + "deploy.downfile"));
    EXPECT_DOUBLE_EQ(FileTime(target), kServerTime);
    EXPECT_EQ(Progresses, std::vector<int>{0}); // one chunk; the handler sees the count before it
    // No target on disk: no If-Modified-Since went out.
    ASSERT_EQ(S.NginxRequests(2).size(), 2u);
    EXPECT_NE(S.NginxRequests()[0].find("HEAD /deploy.dll|range=-|ims=-|200"), std::string::npos);
    EXPECT_NE(S.NginxRequests()[1].find("GET /deploy.dll|range=-|ims=-|200"), std::string::npos);
}

TEST_F(UIdHttpTest, AnswerWithoutLastModifiedTakesTheTransferTime) {
    TDateTime before = Now() - 2.0 / 86400;
    std::string target = Dir / "nolm.bin";
    EXPECT_TRUE(Http.DownFile(S.FaultUrl("/nolm/100"), target, false));
    EXPECT_GE(FileTime(target), before);
}

// A server that answers 404 every time: four attempts, a HEAD and a GET line each, an empty
// partial file named after the target.
TEST_F(UIdHttpTest, NotFoundFourTimes) {
    const std::pair<const char*, const char*> names[] = {
        {"Update.xml", "Update.tmp"}, {"file", "file.tmp"}, {"a.b.c", "a.b.tmp"}};
    for (const auto& [target, part] : names) {
        size_t mark = LogSize();
        S.MarkLogs();
        EXPECT_FALSE(Http.DownFile(S.NginxUrl("/missing/x"), Dir / target, false));
        EXPECT_EQ(CountLogLines(mark, "head出错HTTP/1.1 404 Not Found"), 4) << target;
        EXPECT_EQ(CountLogLines(mark, "下载失败HTTP/1.1 404 Not Found"), 4) << target;
        EXPECT_EQ(ReadWholeFile(Dir / part), "") << target;
        EXPECT_FALSE(FileExists(Dir / target));
        EXPECT_EQ(S.NginxRequests(8).size(), 8u);
    }
}

TEST_F(UIdHttpTest, NotModifiedTwiceKeepsTheTarget) {
    for (const bool nginx : {true, false}) {
        Publish("same.bin", "server copy");
        std::string target = Dir / "same.bin";
        WriteWholeFile(target, "local copy");
        SetFileModifiedTime(target, kServerTime + 1.0 / 24);
        size_t mark = LogSize();
        EXPECT_TRUE(Http.DownFile(nginx ? S.NginxUrl("/same.bin") : S.FaultUrl("/always304"), target, false));
        EXPECT_EQ(ReadWholeFile(target), "local copy");
        EXPECT_DOUBLE_EQ(FileTime(target), kServerTime + 1.0 / 24);
        EXPECT_FALSE(FileExists(Dir / "same.tmp"));
        EXPECT_FALSE(FileExists(Dir / "same.downfile"));
        EXPECT_EQ(CountLogLines(mark, "head出错HTTP/1.1 304 Not Modified"), 1);
        EXPECT_EQ(CountLogLines(mark, "下载失败HTTP/1.1 304 Not Modified"), 1);
    }
    EXPECT_NE(S.NginxRequests(2).at(0).find("ims=" + FormatHttpDate(kServerTime + 1.0 / 24)), std::string::npos);
}

// A body that stops short of its length is never a complete download.
TEST_F(UIdHttpTest, CutOffBodiesFail) {
    std::vector<const char*> paths = {"/cut/clean/4000", "/cut/reset/4000", "/chunked/cut/4000"};
    // Wine's WinHTTP reports a chunked body cut before its last chunk as complete.
    if (RunningUnderWine()) paths.pop_back();
    for (const char* path : paths) {
        std::string target = Dir / "cut.bin";
        EXPECT_FALSE(Http.DownFile(S.FaultUrl(path), target, false)) << path;
        EXPECT_FALSE(FileExists(target)) << path;
        EXPECT_TRUE(FileExists(Dir / "cut.tmp")) << path;
    }
    // The state file of the counted attempts names date-time 0: there was no target.
    TStateList state;
    ASSERT_TRUE(state.LoadFromFile(Dir / "cut.downfile"));
    EXPECT_EQ(state.Value("date"), TIdHttp2::DateText(0));
}

// "DownSize" 10000, a 20000-byte partial file, matching date, length 50000: the transfer
// continues at byte 5903 with Range: bytes=5903-50000.
TEST_F(UIdHttpTest, ResumeContinuesBeforeTheRecordedCount) {
    std::string target = Dir / "big.bin";
    Interrupted(target, Pattern(0, 5903) + std::string(20000 - 5903, 'x'), 10000, TIdHttp2::DateText(0));
    EXPECT_TRUE(Http.DownFile(S.FaultUrl("/file/50000"), target, true));
    EXPECT_TRUE(ReadWholeFile(target) == Pattern(0, 50000));
    auto requests = S.FaultRequests(2);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1], "GET /file/50000|range=bytes=5903-50000|ims=");
    ASSERT_FALSE(Progresses.empty());
    EXPECT_EQ(Progresses.front(), 12); // 5904 of 50000
    EXPECT_FALSE(FileExists(Dir / "big.downfile"));
}

TEST_F(UIdHttpTest, ResumeFromRecordedCountOf4096StartsAtZero) {
    std::string target = Dir / "big.bin";
    Interrupted(target, std::string(3000, 'x'), 4096, TIdHttp2::DateText(0));
    EXPECT_TRUE(Http.DownFile(S.FaultUrl("/file/50000"), target, true));
    EXPECT_TRUE(ReadWholeFile(target) == Pattern(0, 50000));
    EXPECT_EQ(S.FaultRequests(2).at(1), "GET /file/50000|range=bytes=0-50000|ims=");
}

// Reads Progress right after each counted chunk, as well as inside OnWork (before it).
class TProgressProbe : public TIdHttp2 {
public:
    std::vector<int> After;

protected:
    void DoWork(TWorkMode AWorkMode, int64_t ACount) override {
        TIdHttp2::DoWork(AWorkMode, ACount);
        After.push_back(Progress());
    }
};

// Progress: "DownSize" 5000 of a range ending at 10000 reads 50; 10001 reads 100; a whole
// file sent in answer to the range (15000 of 10000) is capped at 100.
TEST_F(UIdHttpTest, ProgressHalfwayAndAtTheEnd) {
    for (const char* path : {"/file/10000", "/norange/10000"}) {
        S.MarkLogs();
        TProgressProbe http;
        std::vector<int> during;
        http.OnWork = [&](THttpClient*, TWorkMode, int64_t) { during.push_back(http.Progress()); };
        std::string target = Dir / "p.bin";
        Interrupted(target, Pattern(0, 9096), 5000 + 4096, TIdHttp2::DateText(0));
        EXPECT_TRUE(http.DownFile(S.FaultUrl(path), target, true));
        EXPECT_EQ(S.FaultRequests(2).at(1), std::string("GET ") + path + "|range=bytes=4999-10000|ims=");
        ASSERT_FALSE(during.empty()) << path;
        EXPECT_EQ(during.front(), 50) << path;
        ASSERT_FALSE(http.After.empty()) << path;
        EXPECT_EQ(http.After.back(), 100) << path;
        EXPECT_TRUE(ReadWholeFile(target) == Pattern(0, 10000)) << path;
        RemoveFile(target);
    }
}

// Whenever the partial file cannot be trusted, the transfer starts again at byte 0.
TEST_F(UIdHttpTest, ResumeRestartsWhenThePartialCannotBeTrusted) {
    struct TCase {
        const char* Name;
        size_t PartLength;
        int64_t DownSize;
        std::string Date;
    } cases[] = {
        {"partial longer than the resource", 60000, 10000, TIdHttp2::DateText(0)},
        {"count beyond the resource", 20000, 60000, TIdHttp2::DateText(0)},
        {"target changed since", 20000, 10000, TIdHttp2::DateText(kServerTime)},
        {"partial shorter than the count", 2000, 10000, TIdHttp2::DateText(0)},
    };
    for (const auto& c : cases) {
        S.MarkLogs();
        std::string target = Dir / "r.bin";
        Interrupted(target, std::string(c.PartLength, 'x'), c.DownSize, c.Date);
        EXPECT_TRUE(Http.DownFile(S.FaultUrl("/file/50000"), target, true)) << c.Name;
        EXPECT_TRUE(ReadWholeFile(target) == Pattern(0, 50000)) << c.Name;
        EXPECT_EQ(S.FaultRequests(2).at(1), "GET /file/50000|range=bytes=0-50000|ims=") << c.Name;
        RemoveFile(target);
    }
}

// A server that ignores Range sends the whole file: it is written from byte 0.
TEST_F(UIdHttpTest, ResumeAgainstServerIgnoringRange) {
    std::string target = Dir / "n.bin";
    Interrupted(target, Pattern(0, 5903) + std::string(10000, 'x'), 10000, TIdHttp2::DateText(0));
    EXPECT_TRUE(Http.DownFile(S.FaultUrl("/norange/50000"), target, true));
    EXPECT_TRUE(ReadWholeFile(target) == Pattern(0, 50000));
}

// A 206 that starts elsewhere than asked is a failed attempt, four times.
TEST_F(UIdHttpTest, ResumeAgainstWrongContentRangeFails) {
    std::string target = Dir / "w.bin";
    Interrupted(target, Pattern(0, 20000), 10000, TIdHttp2::DateText(0));
    size_t mark = LogSize();
    EXPECT_FALSE(Http.DownFile(S.FaultUrl("/badrange/50000"), target, true));
    EXPECT_FALSE(FileExists(target));
    EXPECT_EQ(CountLogLines(mark, "下载失败The answer starts at byte"), 4);
}

// Without a HEAD answer the length to check against is unknown: every attempt fails.
TEST_F(UIdHttpTest, ResumeWhenHeadFails) {
    std::string target = Dir / "h.bin";
    size_t mark = LogSize();
    EXPECT_FALSE(Http.DownFile(S.FaultUrl("/head405/5000"), target, true));
    EXPECT_EQ(CountLogLines(mark, "head出错HTTP/1.1 405 Method Not Allowed"), 4);
    EXPECT_EQ(S.FaultRequests(8).at(1), "GET /head405/5000|range=|ims=");
    EXPECT_TRUE(ReadWholeFile(Dir / "h.tmp") == Pattern(0, 5000));
    // Without resuming the same server is fine.
    EXPECT_TRUE(Http.DownFile(S.FaultUrl("/head405/5000"), target, false));
    EXPECT_TRUE(ReadWholeFile(target) == Pattern(0, 5000));
}

// A target that cannot be replaced is a failure; the finished partial file stays.
TEST_F(UIdHttpTest, TargetThatCannotBeReplaced) {
    std::string target = Dir / "locked.dll";
    ForceFolders(target);
    WriteWholeFile(target + PathDelim + "inside", "x"); // a non-empty folder of that name
    size_t mark = LogSize();
    EXPECT_FALSE(Http.DownFile(S.FaultUrl("/nolm/3000"), target, false));
    EXPECT_EQ(CountLogLines(mark, "下载失败无法替换文件"), 1);
    EXPECT_TRUE(ReadWholeFile(Dir / "locked.tmp") == Pattern(0, 3000));
    EXPECT_TRUE(FileExists(Dir / "locked.downfile"));
}

// An answer without a length counts nothing: Progress stays 0.
TEST_F(UIdHttpTest, ChunkedAnswerKeepsProgressAtZero) {
    std::string target = Dir / "c.bin";
    EXPECT_TRUE(Http.DownFile(S.FaultUrl("/chunked/ok/5000"), target, false));
    EXPECT_TRUE(ReadWholeFile(target) == Pattern(0, 5000));
    ASSERT_FALSE(Progresses.empty());
    for (int p : Progresses) EXPECT_EQ(p, 0);
}

TEST_F(UIdHttpTest, StallFailsEachAttempt) {
    Http.ReadTimeoutMs = 500;
    size_t mark = LogSize();
    EXPECT_FALSE(Http.DownFile(S.FaultUrl("/stall/4000"), Dir / "s.bin", false));
    EXPECT_EQ(CountLogLines(mark, "下载失败No data for 500 ms"), 4);
}

TEST(UIdHttpDate, StoredDateMatchesWholeSecondsOnly) {
    TDateTime t = EncodeDateTime({2015, 3, 10, 14, 5, 9, 0});
    EXPECT_TRUE(TIdHttp2::DateMatches(TIdHttp2::DateText(t), t));
    EXPECT_FALSE(TIdHttp2::DateMatches(TIdHttp2::DateText(t), t + 0.5 / 86400));
    EXPECT_FALSE(TIdHttp2::DateMatches("garbage", t));
    EXPECT_TRUE(TIdHttp2::DateMatches(TIdHttp2::DateText(0), 0));
}

TEST(UIdHttpState, ListLookupAndUpdate) {
    TStateList l;
    l.Append("date=x");
    l.Append("DOWNSIZE=5");
    l.Append("downsize=7");
    EXPECT_EQ(l.Value("DownSize"), "5");
    l.SetValue("downSize", "9");
    l.SetValue("Size", "50000");
    EXPECT_EQ(l.Lines(), (std::vector<std::string>{"date=x", "DOWNSIZE=9", "downsize=7", "Size=50000"}));
    EXPECT_EQ(l.Value("missing"), "");
}
