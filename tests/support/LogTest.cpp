/*
 * Exercises the two log writers. WriteLog writes bracketed, end-marked lines to a dated file named
 * after the program, and AppendLog writes to a dated ".LOG" file in the same log folder. Helper
 * functions rebuild both paths from the program folder, the program name and today's date stamp.
 * The fixture deletes the log folder before and after each test, so every test starts with no log
 * files. The final test finalises AppendLog and so has to run after the rest.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "DateTime.h"
#include "Log.h"
#include "TestUtil.h"

namespace {
std::string LogFolder() { return GetAppFolder() + "log" + PathDelim; }

std::string BaseName() {
    std::string n = ExtractFileName(GetAppFileName());
    // The name is cut at its last dot, or kept whole when it has none, so "app.exe" gives "app".
    return n.substr(0, n.rfind('.') == std::string::npos ? n.size() : n.rfind('.'));
}

// The program's log joins the date stamp and base name with ".Log"; the append log has only the
// date stamp and ".LOG".
std::string WriteLogFile() { return LogFolder() + FormatDateStamp(Now()) + BaseName() + ".Log"; }
std::string AppendLogFile() { return LogFolder() + FormatDateStamp(Now()) + ".LOG"; }

class LogTest : public ::testing::Test {
protected:
    void SetUp() override { DeleteFolderTree(LogFolder()); }
    void TearDown() override { DeleteFolderTree(LogFolder()); }
};
} // namespace

TEST_F(LogTest, WriteLogLineFormat) {
    WriteLog("x", "", 0);
    WriteLog("init job:Out of memory", "TBaseThread", -7);
    std::string text = ReadWholeFile(WriteLogFile());
    std::string version = GetFileVersionString(GetAppFileName());
    // "[time][version][source][code]:message[#End#]" CR LF
    size_t first = text.find("\r\n");
    ASSERT_NE(first, std::string::npos) << text;
    std::string line1 = text.substr(0, first);
    EXPECT_EQ(line1.front(), '[');
    // The time field changes on every run, so matching starts at the "][" after it. An empty
    // source and code 0 still produce "[]" and "[0]".
    EXPECT_NE(line1.find("][" + version + "][][0]:x[#End#]"), std::string::npos) << line1;
    EXPECT_NE(text.find("][" + version + "][TBaseThread][-7]:init job:Out of memory[#End#]\r\n"),
              std::string::npos)
        << text;
}

TEST_F(LogTest, MultiLineMessageCarriesTheMarkerOnItsLastLine) {
    WriteLog("one\r\ntwo", "S", 1);
    std::string text = ReadWholeFile(WriteLogFile());
    // Line breaks inside the message are written unchanged, and the end marker follows only the
    // last line.
    EXPECT_NE(text.find("[S][1]:one\r\ntwo[#End#]\r\n"), std::string::npos) << text;
}

TEST_F(LogTest, AppendLogBareAndTimedInTheAnsiCodePage) {
    AppendLog("bare text", 0);
    AppendLog("下载失败boom", 1);
    std::string text = ReadWholeFile(AppendLogFile());
    std::string version = GetFileVersionString(GetAppFileName());
    // With code 0 AppendLog writes the bare text plus CR LF, which is 11 bytes for "bare text".
    EXPECT_EQ(text.substr(0, 11), "bare text\r\n");
    std::string gbk = Utf8ToCodePage("[" + version + "]:下载失败boom\r\n", 936);
    EXPECT_NE(text.find(gbk), std::string::npos);
    // With a non-zero code the line gains a timestamp and the bracketed version, and the whole
    // line is converted to code page 936. Subtracting the 11-byte bare line and the converted part
    // must leave exactly the timestamp's length.
    EXPECT_EQ(text.size() - 11 - gbk.size(), FormatShortDateLongTime(Now()).size());
}

TEST_F(LogTest, MissingFolderIsCreatedAndLinesAppend) {
    EXPECT_FALSE(FolderExists(LogFolder()));
    AppendLog("a", 0);
    AppendLog("b", 0);
    EXPECT_EQ(ReadWholeFile(AppendLogFile()), "a\r\nb\r\n");
    DeleteFolderTree(LogFolder()); // deleted while running: created again
    AppendLog("c", 0);
    EXPECT_EQ(ReadWholeFile(AppendLogFile()), "c\r\n");
}

// Four threads each write 50 lines of 200 repeated letters. Exactly 200 CR LF pairs, plus an
// untorn line for each letter, show that no write was split by another.
TEST_F(LogTest, ConcurrentWritersNeverInterleave) {
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < 50; ++i) WriteLog(std::string(200, static_cast<char>('a' + t)), "T", i);
        });
    for (auto& th : threads) th.join();
    std::string text = ReadWholeFile(WriteLogFile());
    size_t lines = 0, pos = 0;
    while ((pos = text.find("\r\n", pos)) != std::string::npos) {
        ++lines;
        pos += 2;
    }
    EXPECT_EQ(lines, 200u);
    for (char c : {'a', 'b', 'c', 'd'})
        EXPECT_NE(text.find("]:" + std::string(200, c) + "[#End#]\r\n"), std::string::npos);
}

TEST_F(LogTest, UnwritableFileDropsTheLineQuietly) {
    ForceFolders(LogFolder());
    // A folder with the append log's name makes opening that file fail.
    ForceFolders(AppendLogFile()); // a folder where the file should be
    AppendLog("lost", 1);         // must not raise or crash
    // The failed write leaves the folder in place; once it is removed, the next line is written
    // normally.
    EXPECT_TRUE(FolderExists(AppendLogFile()));
    DeleteFolderTree(AppendLogFile());
    AppendLog("kept", 0);
    EXPECT_EQ(ReadWholeFile(AppendLogFile()), "kept\r\n");
}

// Runs last in this program: after finalisation AppendLog writes nothing.
TEST_F(LogTest, ZZ_AfterFinalisationAppendLogWritesNothing) {
    // FinalizeAppendLog stops only AppendLog; WriteLog still creates its file afterwards.
    FinalizeAppendLog();
    AppendLog("after exit", 0);
    EXPECT_FALSE(FileExists(AppendLogFile()));
    WriteLog("still written", "", 0);
    EXPECT_TRUE(FileExists(WriteLogFile()));
}
