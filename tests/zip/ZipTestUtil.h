// Helpers of the ZIP engine tests: fixture paths, running an extraction and reading a tree.
// Test thread.
#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "TestUtil.h"
#include "UnZip.h"

inline std::string Fixture(const std::string& AName) { return std::string(XM_ZIP_FIXTURES) + PathDelim + AName; }

inline std::filesystem::path U8Path(const std::string& s) { return std::filesystem::path(std::u8string(s.begin(), s.end())); }
inline std::string U8(const std::filesystem::path& p, bool AGeneric = true) {
    auto u = AGeneric ? p.generic_u8string() : p.u8string();
    return std::string(u.begin(), u.end());
}

// Every file (with its bytes) and folder (ending with "/") below ARoot, by relative path.
inline std::map<std::string, std::string> ReadTree(const std::string& ARoot) {
    std::map<std::string, std::string> out;
    const auto root = U8Path(ARoot);
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        std::string rel = U8(std::filesystem::relative(e.path(), root));
        if (e.is_directory()) out[rel + "/"] = "";
        else out[rel] = ReadWholeFile(U8(std::filesystem::path(e.path()).make_preferred(), false));
    }
    return out;
}

// An engine set up as the installer sets it, with its reports collected.
struct TRun {
    TUnZip Unzip;
    std::vector<std::string> Begun;
    std::vector<std::pair<std::string, bool>> Ended;
    std::vector<std::pair<int, int>> Progress;
    explicit TRun(const std::string& AArchive, const std::string& ADest) {
        Unzip.SetArchiveFile(AArchive);
        Unzip.SetExtractDir(ADest);
        Unzip.CreateStoredDirs = true;
        Unzip.OverwriteMode = omOverwrite;
        Unzip.FileSpec.Add("*.*");
        Unzip.OnBegin = [this](void*, const std::string& AName, int32_t, bool&) { Begun.push_back(AName); };
        Unzip.OnEnd = [this](void*, const std::string& AName, bool APass) { Ended.push_back({AName, APass}); };
        Unzip.OnProgress = [this](void*, uint8_t AFile, uint8_t AArc) { Progress.push_back({AFile, AArc}); };
    }
    std::vector<int> Codes() const {
        std::vector<int> c;
        for (const auto& r : Unzip.Errors()) c.push_back(r.Code);
        return c;
    }
};

// Writes the bytes as an archive in the folder and returns its path.
inline std::string PutArchive(const TScratchDir& ADir, const std::string& ABytes, const std::string& AName = "t.zip") {
    WriteWholeFile(ADir / AName, ABytes);
    return ADir / AName;
}
