// Destination folder, permission probe, output paths and entry selection of TUnZip. The thread
// running the engine.
#include <algorithm>

#include "FileFun.h"
#include "Str.h"
#include "UnZip.h"
#include "ZipMask.h"
#include "ZipSys.h"

namespace {
// Drive letters and ":" mean something only where the separator is "\".
constexpr bool kDriveRules = PathDelim == '\\';

bool IsNameSep(char c) { return c == '\\' || c == '/'; }

// The folder part of a "\" separated name (with its trailing separator) and the rest.
size_t NameCut(const std::string& AName, bool ADrive) {
    size_t cut = AName.find_last_of(ADrive ? "\\/:" : "\\/");
    return cut == std::string::npos ? 0 : cut + 1;
}
std::string DirPart(const std::string& AName, bool ADrive) { return AName.substr(0, NameCut(AName, ADrive)); }
std::string FilePart(const std::string& AName, bool ADrive) { return AName.substr(NameCut(AName, ADrive)); }

// A component that could climb out of the folder or name a drive: ".", "..", and on Windows
// anything of dots and blanks only (the system trims those) or with a ":".
bool UnsafeComponent(const std::string& c) {
    if (c.empty() || c == "." || c == "..") return true;
    if (!kDriveRules) return false;
    return c.find(':') != std::string::npos || c.find_first_not_of(". ") == std::string::npos;
}

// The components of a relative folder, unsafe ones left out, joined with this system's
// separator and ending with it (empty for no folder).
std::string SafeRelativeFolder(const std::string& ADir) {
    std::string out;
    size_t i = 0;
    while (i < ADir.size()) {
        size_t j = i;
        while (j < ADir.size() && !IsNameSep(ADir[j])) ++j;
        std::string c = ADir.substr(i, j - i);
        if (!UnsafeComponent(c)) out += c + PathDelim;
        i = j + 1;
    }
    return out;
}

// Drops every "." or ".." component of a "\" separated folder (keeping its separators).
std::string DropDotComponents(const std::string& ADir) {
    std::string out;
    size_t i = 0;
    while (i < ADir.size()) {
        size_t j = i;
        while (j < ADir.size() && !IsNameSep(ADir[j])) ++j;
        std::string c = ADir.substr(i, j - i);
        if (c != "." && c != "..") out += c + (j < ADir.size() ? "\\" : "");
        else if (out.empty() && i == 0 && j < ADir.size() && c.empty()) out += "\\";
        i = j + 1;
    }
    return out;
}

std::string WithNativeSeparators(std::string APath) {
    for (char& c : APath)
        if (IsNameSep(c)) c = PathDelim;
    return APath;
}
} // namespace

void TUnZip::SetExtractDir(const std::string& AValue) {
    if (AValue.empty()) {
        FExtractDir = fArchiveFile.empty() ? std::string() : ExtractFilePath(fArchiveFile);
        return;
    }
    FExtractDir = IncludeTrailingSeparator(WithNativeSeparators(AValue));
    if (!FolderExists(FExtractDir) && !CreateFolderPath(FExtractDir))
        RaiseErrorStr(FExtractDir, "TempDir", {}, DIR_CREATE_ERROR);
}

bool TUnZip::CreateFolderPath(const std::string& APath) {
    std::string full = IncludeTrailingSeparator(ExpandFullPath(APath));
    TCriticalErrorsOff quiet;
    // Every prefix that ends just before a separator; a bare drive is skipped.
    for (size_t i = 1; i < full.size(); ++i) {
        if (!IsPathDelimiter(full[i]) || IsPathDelimiter(full[i - 1])) continue;
        std::string prefix = full.substr(0, i);
        if (kDriveRules && prefix.back() == ':') continue;
        if (!FolderExists(prefix)) CreateFolder(prefix);
    }
    return FolderExists(full);
}

bool TUnZip::DestinationWritable(const std::string& APath) {
    if (FolderExists(APath)) return ProbeFolderWritable(APath);
    if (!CreateFolderPath(APath)) return false;
    DeleteFolderTree(ExcludeTrailingSeparator(APath)); // only the last level, just created
    return true;
}

bool TUnZip::CheckExtractDirAccess(std::string& ADestination) {
    if (!fCheckDirPermissions) return true;
    for (;;) {
        if (DestinationWritable(ADestination)) return true;
        if (!OnLimitedUser) {
            RaiseErrorStr({}, "OnLimitedUser/Permissions", fVolumeName, EVENT_NOT_ASSIGNED);
            return false;
        }
        std::string user;
        bool cancel = false;
        OnLimitedUser(this, ADestination, user, cancel);
        if (cancel) fCancel = true;
        if (Cancel()) {
            RaiseErrorStr(ADestination, {}, fVolumeName, USER_ACCESS);
            return false;
        }
        std::string dir = user.empty() ? user : IncludeTrailingSeparator(WithNativeSeparators(user));
        if (dir.empty() || !FolderExists(dir))
            RaiseErrorStr(ADestination, {}, fVolumeName, INVALID_DIR);
        else
            ADestination = dir;
    }
}

const std::string& TUnZip::MakeOutputPath(const std::string& AName) {
    if (AName.empty()) {
        fFileName.clear();
        return fFileName;
    }
    std::string f = AName;
    std::string dir = DirPart(f, kDriveRules), file = FilePart(f, kDriveRules);
    if (!dir.empty()) {
        dir.erase(0, std::min(dir.find_first_not_of('.'), dir.size()));
        if (!dir.empty() && IsNameSep(dir[0])) dir.erase(0, 1);
        f = DropDotComponents(dir) + file;
    }
    if (FExtractDir.empty()) FExtractDir = fArchiveFile.empty() ? std::string() : ExtractFilePath(fArchiveFile);
    if (FExtractDir.empty()) FExtractDir = CurrentFolder();
    std::string rel;
    if (!UseStoredDirs) {
        rel.clear();
    } else if (!kDriveRules || f.find(':') == std::string::npos) {
        if (!f.empty() && IsNameSep(f[0])) f.erase(0, 1);
        rel = DirPart(f, kDriveRules);
    } else if (f.size() > 2 && IsNameSep(f[2])) {
        rel = DirPart(f, kDriveRules);
        rel.erase(0, std::min<size_t>(3, rel.size()));
    } else {
        f.erase(0, std::min<size_t>(2, f.size()));
        rel = DirPart(f, kDriveRules);
    }
    std::string leaf = FilePart(f, kDriveRules);
    if (leaf == "." || leaf == ".." || (kDriveRules && UnsafeComponent(leaf))) leaf.clear();
    // A relative destination is taken from the current folder, never from the drive's root.
    if (FBaseFor != FExtractDir) {
        FBaseFor = FExtractDir;
        FBase = IncludeTrailingSeparator(ExpandFullPath(IncludeTrailingSeparator(FExtractDir)));
    }
    fFileName = FBase + SafeRelativeFolder(rel) + leaf;
    return fFileName;
}

bool TUnZip::MatchesFileSpec(const std::string& AName) {
    if (AName.empty()) return false;
    const std::string nameDir = DirPart(AName, false), nameFile = FilePart(AName, false);
    bool first = true;
    for (std::string& p : FileSpec) {
        if (p.empty()) continue;
        if (first) {
            first = false;
            for (const std::string& x : ExcludeSpec) {
                if (x.empty()) continue;
                bool folderPart = x.find_first_of("\\/") != std::string::npos;
                const std::string& tested = (RecurseDirs && !folderPart) ? nameFile : AName;
                if (MatchesMask(tested, x)) {
                    if (OnExcludeFile) OnExcludeFile(this, AName);
                    return false;
                }
            }
        }
        std::string pn = p; // the pattern with "\" separators, as entry names have them
        std::replace(pn.begin(), pn.end(), '/', '\\');
        if (SameText(pn, AName)) return true;
        std::string pdir = DirPart(pn, false);
        std::string tested;
        if (!RecurseDirs) {
            if (!SameText(nameDir, pdir)) continue;
            tested = AName;
        } else {
            tested = pdir.empty() ? nameFile : AName;
        }
        if (MatchesMask(tested, pn)) return true;
        if (tested.find('.') == std::string::npos) tested += '.';
        if (pn.find('.') == std::string::npos) {
            pn += '.';
            p += '.';
        }
        if (MatchesMask(tested, pn)) return true;
    }
    return false;
}
