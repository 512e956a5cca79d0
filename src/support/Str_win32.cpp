// Code pages through the system's own conversions. Any thread.
#include "Str.h"
#include "Win.h"

#include <vector>

unsigned SystemAnsiCodePage() { return ::GetACP(); }
unsigned SystemOemCodePage() { return ::GetOEMCP(); }

std::wstring ToWide(std::string_view AText) {
    std::u16string u = Utf8ToUtf16(AText);
    // On Windows wchar_t is 16 bits, so each UTF-16 unit is copied as it is.
    return std::wstring(u.begin(), u.end());
}

std::string FromWide(std::wstring_view AText) {
    return Utf16ToUtf8(std::u16string(AText.begin(), AText.end()));
}

std::string CodePageToUtf8(std::string_view ABytes, unsigned ACodePage) {
    if (ABytes.empty()) return {};
    if (ACodePage == CP_UTF8) return std::string(ABytes);
    // The first call only measures, and the second fills a buffer of exactly that size.
    int n = ::MultiByteToWideChar(ACodePage, 0, ABytes.data(), static_cast<int>(ABytes.size()),
                                  nullptr, 0);
    // When the bytes cannot be measured, they are returned unchanged.
    if (n <= 0) return std::string(ABytes);
    std::wstring w(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(ACodePage, 0, ABytes.data(), static_cast<int>(ABytes.size()), w.data(), n);
    return FromWide(w);
}

std::string Utf8ToCodePage(std::string_view AText, unsigned ACodePage) {
    if (AText.empty()) return {};
    if (ACodePage == CP_UTF8) return std::string(AText);
    std::wstring w = ToWide(AText);
    int n = ::WideCharToMultiByte(ACodePage, 0, w.data(), static_cast<int>(w.size()), nullptr, 0,
                                  nullptr, nullptr);
    // When measuring fails, the result is empty, not the input.
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(ACodePage, 0, w.data(), static_cast<int>(w.size()), out.data(), n,
                          nullptr, nullptr);
    return out;
}

std::string SysErrorMessage(DWORD ACode) {
    wchar_t* buf = nullptr;
    // The system allocates the buffer, which is why the address of buf is passed; LocalFree
    // releases it.
    DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                   FORMAT_MESSAGE_IGNORE_INSERTS,
                               nullptr, ACode, 0, reinterpret_cast<wchar_t*>(&buf), 0, nullptr);
    std::string s;
    if (n && buf) s = FromWide(std::wstring_view(buf, n));
    if (buf) ::LocalFree(buf);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    // With no text from the system, the code becomes the message, for example "System error 5".
    if (s.empty()) s = StrFormat("System error %lu", static_cast<unsigned long>(ACode));
    return s;
}
