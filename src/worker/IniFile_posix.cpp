// INI files without the private-profile functions: the same file form, read and rewritten
// whole. Threads: any; one object per thread.
#include <vector>

#include "File.h"
#include "IniFile.h"
#include "Str.h"

namespace {
// Returns the file's lines with each line break removed, whether the file used "\n" or "\r\n".
// AExists reports whether the file could be opened, and a file that opens but cannot be read in
// full gives no lines. For example, "a\r\nb\n" gives {"a", "b"}: after "b" the start reaches the
// end, so no empty last line is added.
std::vector<std::string> ReadLines(const std::string& AFileName, bool& AExists) {
    std::vector<std::string> lines;
    TFile f;
    AExists = f.Open(AFileName, TFile::TMode::Read);
    if (!AExists) return lines;
    std::string bytes(static_cast<size_t>(f.Size()), '\0');
    if (!bytes.empty() && !f.ReadExact(bytes.data(), static_cast<int64_t>(bytes.size()))) return lines;
    // Converted so that the lines are compared and returned as UTF-8; WriteString converts back
    // with Utf8ToAnsi before writing.
    std::string text = AnsiToUtf8(bytes);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// The section name of a "[name]" line, or false.
bool SectionOf(const std::string& ALine, std::string& AName) {
    std::string t = TrimControl(ALine);
    // Text after "]" is ignored, so "[Set] x" names "Set", and "[]" gives an empty name.
    if (t.size() < 2 || t.front() != '[') return false;
    size_t close = t.find(']');
    if (close == std::string::npos) return false;
    AName = TrimControl(t.substr(1, close - 1));
    return true;
}

// The key of a "key=value" line, or false.
bool KeyOf(const std::string& ALine, std::string& AKey) {
    size_t eq = ALine.find('=');
    if (eq == std::string::npos) return false;
    AKey = TrimControl(ALine.substr(0, eq));
    // A key starting with ";" marks a comment line even when it contains "=", and "=x" has no key,
    // so neither counts as a key line.
    return !AKey.empty() && AKey[0] != ';';
}

// Indexes into the line list; -1 means the part was not found.
struct TLocation {
    int Section = -1; // line of the section header
    int Key = -1;     // line of the key
    int End = -1;     // line after the section's last key
};

// Only the first section whose name matches with SameText is searched, because the scan stops at
// the next header; a later section with the same name is ignored. For ["[Set]", "a=1", "", "[X]"]
// and key "b" the result is Section 0, Key -1, End 2.
TLocation Find(const std::vector<std::string>& ALines, const std::string& ASection, const std::string& AKey) {
    TLocation loc;
    bool inside = false;
    for (int i = 0; i < static_cast<int>(ALines.size()); ++i) {
        std::string name;
        if (SectionOf(ALines[i], name)) {
            if (inside) break;
            inside = SameText(name, ASection);
            if (inside) {
                loc.Section = i;
                loc.End = i + 1;
            }
            continue;
        }
        if (!inside) continue;
        if (KeyOf(ALines[i], name)) {
            loc.End = i + 1;
            if (loc.Key < 0 && SameText(name, AKey)) loc.Key = i;
        }
    }
    return loc;
}
} // namespace

// The file is read again on each call, and a missing file gives ADefault. The value is everything
// after the first "=", trimmed.
std::string TIniFile::ReadString(const std::string& ASection, const std::string& AKey, const std::string& ADefault) const {
    bool exists = false;
    std::vector<std::string> lines = ReadLines(FFileName, exists);
    TLocation loc = Find(lines, ASection, AKey);
    if (loc.Key < 0) return ADefault;
    const std::string& line = lines[static_cast<size_t>(loc.Key)];
    // The find cannot fail here, because Find sets Key only on lines that KeyOf accepted.
    return TrimControl(line.substr(line.find('=') + 1));
}

void TIniFile::WriteString(const std::string& ASection, const std::string& AKey, const std::string& AValue) {
    bool exists = false;
    std::vector<std::string> lines = ReadLines(FFileName, exists);
    TLocation loc = Find(lines, ASection, AKey);
    if (loc.Key >= 0) {
        std::string& line = lines[static_cast<size_t>(loc.Key)];
        // The key is kept exactly as written up to and including the first "=", spacing and case
        // included; AValue is written as given.
        line = line.substr(0, line.find('=') + 1) + AValue;
    } else if (loc.Section >= 0) {
        // Inserting at End puts the key straight after the section's last key, ahead of any blank
        // or comment lines that follow it.
        lines.insert(lines.begin() + loc.End, AKey + "=" + AValue);
    } else {
        // The new section is separated by one blank line, unless the file is empty or already ends
        // in a blank line.
        if (!lines.empty() && !TrimControl(lines.back()).empty()) lines.push_back("");
        lines.push_back("[" + ASection + "]");
        lines.push_back(AKey + "=" + AValue);
    }
    std::string text;
    // Every line, the last one too, is written with "\r\n", whatever breaks the file had before.
    for (const auto& l : lines) text += l + "\r\n";
    std::string bytes = Utf8ToAnsi(text);
    TFile f;
    if (!f.Open(FFileName, TFile::TMode::Create) || !f.Write(bytes.data(), static_cast<int64_t>(bytes.size())))
        throw EIniFileException("Unable to write to " + FFileName + ": " + f.LastErrorText());
}
