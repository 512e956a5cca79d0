// INI files through the private-profile functions. Threads: any; one object per thread.
#include <vector>

#include "IniFile.h"
#include "Win.h"

// The buffer starts at 2048 wide characters and doubles while the value may have been cut short.
// The function returns size - 1 when the value did not fit, so n + 1 < size proves the whole value
// arrived. For example, a value of 3000 characters gives n = 2047 at a size of 2048, then fits at
// a size of 4096.
std::string TIniFile::ReadString(const std::string& ASection, const std::string& AKey, const std::string& ADefault) const {
    std::vector<wchar_t> buf(2048);
    for (;;) {
        DWORD n = ::GetPrivateProfileStringW(ToWide(ASection).c_str(), ToWide(AKey).c_str(), ToWide(ADefault).c_str(),
                                             buf.data(), static_cast<DWORD>(buf.size()), ToWide(FFileName).c_str());
        if (n + 1 < buf.size()) return FromWide(std::wstring_view(buf.data(), n));
        buf.resize(buf.size() * 2);
    }
}

void TIniFile::WriteString(const std::string& ASection, const std::string& AKey, const std::string& AValue) {
    if (!::WritePrivateProfileStringW(ToWide(ASection).c_str(), ToWide(AKey).c_str(), ToWide(AValue).c_str(),
                                      ToWide(FFileName).c_str()))
        throw EIniFileException("Unable to write to " + FFileName + ": " + SysErrorMessage(::GetLastError()));
}
