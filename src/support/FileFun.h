// File and folder operations shared by the whole program. Plain functions without state; none
// shows a message and none raises for a file-system failure. Any thread.
#pragma once
#include <cstdint>
#include <string>

#include "DateTime.h"

// The one path separator this build produces.
#ifdef _WIN32
inline constexpr char PathDelim = '\\';
#else
inline constexpr char PathDelim = '/';
#endif
bool IsPathDelimiter(char c); // '\\' or '/' on Windows, '/' elsewhere

std::string IncludeTrailingSeparator(const std::string& Path);
std::string ExcludeTrailingSeparator(const std::string& Path);
// The drive part: "C:" of a drive-letter path, "\\server\share" of a network path, else empty.
// Always empty where paths have no drives.
std::string ExtractFileDrive(const std::string& Path);
std::string ExtractFileName(const std::string& Path);
std::string ExtractFilePath(const std::string& Path); // with trailing separator
std::string ChangeFileExt(const std::string& Path, const std::string& AExt);

bool FolderExists(const std::string& Path);
bool FileExists(const std::string& Path); // a file, not a folder
// Creates one folder; its parent must exist.
bool CreateFolder(const std::string& Path);
// Creates the folder and every missing parent.
void ForceFolders(const std::string& Path);
// Plain delete: the file; when that fails and the name is a folder link, the (empty) folder.
bool RemoveFile(const std::string& Path);
// Replaces ATo by AFrom in one step (a rename on the same volume).
bool RenameFileReplace(const std::string& AFrom, const std::string& ATo);

// Folder of the running executable, ending with a separator.
std::string GetAppFolder();
// Path of the running executable.
std::string GetAppFileName();
// File-system path of a shell special folder without trailing separator; empty when unknown.
std::string GetSpecialFolder(int csidl);

bool DeleteFolderRecursive(const std::string& Path);
bool DeleteFolderContents(const std::string& Path);
bool DeleteFolderTree(const std::string& Path);

// Last-write time (local) and size; 0 and 0 when the file cannot be opened.
void GetFileTimeAndSize(const std::string& FileName, TDateTime& Time, int64_t& Size);
// Sets the last-write time from a local date-time; false for 0 or a file that cannot be opened.
bool SetFileModifiedTime(const std::string& FileName, TDateTime Time);
// The "FileVersion" text of the file's version information; empty when there is none.
std::string GetFileVersionString(const std::string& FileName);

// Windows file attributes (read-only 0x1, hidden 0x2, system 0x4, folder 0x10, archive 0x20);
// -1 when the file does not exist. Elsewhere read-only maps to the write permission bits.
int FileGetAttr(const std::string& Path);
bool FileSetAttr(const std::string& Path, int AAttr);
