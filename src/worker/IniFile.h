// INI files in the private-profile form: "[Section]" lines followed by key=value lines, CR LF
// line ends, system ANSI code page; section and key names match without regard to case;
// writing one key keeps every other section and key. The private-profile functions on
// Windows, a small reader and writer of the same form elsewhere.
// Threads: any; one object per thread.
#pragma once
#include <string>

#include "Exceptions.h"

class EIniFileException : public Exception {
public:
    using Exception::Exception;
};

class TIniFile {
public:
    explicit TIniFile(std::string AFileName) : FFileName(std::move(AFileName)) {}
    const std::string& FileName() const { return FFileName; }
    // The key's value, or ADefault when the file, section or key is missing.
    std::string ReadString(const std::string& ASection, const std::string& AKey, const std::string& ADefault) const;
    // Adds or replaces the key, creating the file and section when missing; raises
    // EIniFileException when the file cannot be written.
    void WriteString(const std::string& ASection, const std::string& AKey, const std::string& AValue);

private:
    std::string FFileName;
};
