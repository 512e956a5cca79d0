// Text helpers: UTF-8 is the program's text; code pages only at the edges. Any thread.
#pragma once
#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>

// The system's ANSI and OEM code pages (936 on a Simplified Chinese system). On Linux they
// are configured: XINGMU_ACP and XINGMU_OEMCP, 936 when unset.
unsigned SystemAnsiCodePage();
unsigned SystemOemCodePage();

// Bytes in code page ACodePage to UTF-8 and back. Characters that cannot be converted become
// '?'; invalid input never raises. Code page 65001 is UTF-8 itself.
std::string CodePageToUtf8(std::string_view ABytes, unsigned ACodePage);
std::string Utf8ToCodePage(std::string_view AText, unsigned ACodePage);
inline std::string AnsiToUtf8(std::string_view ABytes) { return CodePageToUtf8(ABytes, SystemAnsiCodePage()); }
inline std::string Utf8ToAnsi(std::string_view AText) { return Utf8ToCodePage(AText, SystemAnsiCodePage()); }

// True when the bytes are well-formed UTF-8 (no overlongs, no surrogates).
bool IsValidUtf8(std::string_view ABytes);

// UTF-8 <-> UTF-16 (code units as char16_t). Invalid UTF-8 becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view AText);
std::string Utf16ToUtf8(std::u16string_view AText);

// printf-style formatting into a std::string.
std::string StrFormat(const char* AFormat, ...) __attribute__((format(printf, 1, 2)));
std::string StrFormatV(const char* AFormat, va_list AArgs);

// ASCII-only case folding and comparison (names of sections, keys, headers).
std::string LowerAscii(std::string_view AText);
std::string UpperAscii(std::string_view AText);
bool SameText(std::string_view A, std::string_view B);
std::string TrimControl(std::string_view AText); // drops leading/trailing chars <= ' '
