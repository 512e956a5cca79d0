// Helpers shared by the tests: scratch folders and whole-file reads and writes.
#pragma once
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "File.h"
#include "FileFun.h"
#include "Str.h"

// A fresh folder below the test program's folder, removed when the test ends.
class TScratchDir {
public:
    explicit TScratchDir(const std::string& ATag = "t") {
        static std::atomic<int> counter{0};
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = info ? std::string(info->test_suite_name()) + "_" + info->name() : ATag;
        for (char& c : name)
            if (c == '/' || c == '\\' || c == ':') c = '_';
        FPath = GetAppFolder() + "scratch" + PathDelim + name + "_" + std::to_string(++counter) + PathDelim;
        DeleteFolderTree(FPath);
        ForceFolders(FPath);
    }
    ~TScratchDir() { DeleteFolderTree(FPath); }
    const std::string& Path() const { return FPath; } // ends with a separator
    std::string operator/(const std::string& AName) const { return FPath + AName; }

private:
    std::string FPath;
};

inline bool WriteWholeFile(const std::string& AName, const std::string& ABytes) {
    TFile f;
    return f.Open(AName, TFile::TMode::Create) && f.Write(ABytes.data(), static_cast<int64_t>(ABytes.size()));
}

inline std::string ReadWholeFile(const std::string& AName) {
    TFile f;
    if (!f.Open(AName, TFile::TMode::Read)) return "<missing>";
    std::string s(static_cast<size_t>(f.Size()), '\0');
    if (!s.empty() && !f.ReadExact(s.data(), static_cast<int64_t>(s.size()))) return "<unreadable>";
    return s;
}

// Joins path components with this build's separator.
inline std::string J(std::initializer_list<std::string> AParts) {
    std::string s;
    bool first = true;
    for (const auto& p : AParts) {
        s += (first ? "" : std::string(1, PathDelim)) + p;
        first = false;
    }
    return s;
}
