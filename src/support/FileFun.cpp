// Portable parts of the file and folder operations. Any thread.
#include "FileFun.h"

std::string IncludeTrailingSeparator(const std::string& Path) {
    // An empty path stays empty rather than becoming the root separator.
    if (Path.empty() || Path.back() == PathDelim) return Path;
    return Path + PathDelim;
}

std::string ExcludeTrailingSeparator(const std::string& Path) {
    // Only one separator is removed: "a//" gives "a/", and "/" gives "".
    if (!Path.empty() && Path.back() == PathDelim) return Path.substr(0, Path.size() - 1);
    return Path;
}

std::string ExtractFileName(const std::string& Path) {
    size_t i = Path.size();
    while (i > 0 && !IsPathDelimiter(Path[i - 1]) && !(PathDelim == '\\' && Path[i - 1] == ':')) --i;
    return Path.substr(i);
}

std::string ExtractFilePath(const std::string& Path) {
    return Path.substr(0, Path.size() - ExtractFileName(Path).size());
}

std::string ChangeFileExt(const std::string& Path, const std::string& AExt) {
    std::string name = ExtractFileName(Path);
    // The dot is searched only in the name, so "a.b/c" with ".tmp" gives "a.b/c.tmp", while
    // "c.txt" gives "c.tmp".
    size_t dot = name.rfind('.');
    if (dot == std::string::npos) return Path + AExt;
    return Path.substr(0, Path.size() - name.size() + dot) + AExt;
}

void ForceFolders(const std::string& Path) {
    std::string p = ExcludeTrailingSeparator(Path);
    if (p.empty() || FolderExists(p)) return;
    std::string parent = ExcludeTrailingSeparator(ExtractFilePath(p));
    // Parents are created first, and the recursion stops at the root or a drive. For "/a/b", the
    // parent "/a" has the parent "" (from "/"), so "/a" is made, then "/a/b". CreateFolder
    // failures are not reported.
    if (!parent.empty() && parent != p && parent.back() != ':') ForceFolders(parent);
    CreateFolder(p);
}
