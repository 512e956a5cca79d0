/*
 * Checks the string helpers: conversion between UTF-8 and code page 936 in both directions, UTF-8
 * validation, UTF-16 round trips, trimming of control characters and comparison without regard to
 * case.
 */
#include <gtest/gtest.h>

#include "Str.h"

TEST(Str, CodePage936RoundTripsChineseText) {
    const std::string text = "清理_2.png 星幕";
    std::string gbk = Utf8ToCodePage(text, 936);
    EXPECT_EQ(gbk, std::string("\xC7\xE5\xC0\xED_2.png \xD0\xC7\xC4\xBB"));
    // Converting back yields the original UTF-8, so nothing in this text is lost.
    EXPECT_EQ(CodePageToUtf8(gbk, 936), text);
}

TEST(Str, UnconvertibleBytesBecomeQuestionMarksWithoutStopping) {
    // 0xFF is not a lead byte in 936; the rest of the text is still converted.
    EXPECT_EQ(CodePageToUtf8(std::string("a\xFF" "b"), 936).substr(0, 1), "a");
    EXPECT_EQ(CodePageToUtf8(std::string("a\xFF" "b"), 936).back(), 'b');
    // The four-byte sequence has no form in code page 936, so it becomes "?" and the "y" after it
    // is still converted.
    std::string narrowed = Utf8ToCodePage("x\xF0\x9F\x98\x80y", 936); // no GBK form
    EXPECT_EQ(narrowed.substr(0, 2), "x?");
    EXPECT_EQ(narrowed.back(), 'y');
}

TEST(Str, Utf8ValidationAndUtf16) {
    // Each case gives bytes and whether IsValidUtf8 must accept them; only the first two are
    // valid.
    struct { const char* bytes; bool valid; } cases[] = {
        {"plain", true}, {"\xE6\x98\x9F", true}, {"\xC0\xAF", false},
        {"\xED\xA0\x80", false}, {"\xE6\x98", false}, {"\xF4\x90\x80\x80", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("星\xF0\x9F\x98\x80")), "星\xF0\x9F\x98\x80");
    // A four-byte UTF-8 sequence becomes two UTF-16 units.
    EXPECT_EQ(Utf8ToUtf16("\xF0\x9F\x98\x80").size(), 2u);
}

TEST(Str, TrimAndCase) {
    EXPECT_EQ(TrimControl("\t  D:\\Games  \r\n"), "D:\\Games");
    // TrimControl strips spaces and control bytes at both ends, so text made only of them becomes
    // empty.
    EXPECT_EQ(TrimControl(" \x01 "), "");
    EXPECT_TRUE(SameText("Deploy.DLL", "deploy.dll"));
    EXPECT_FALSE(SameText("deploy.dll", "deploy.dl"));
}
