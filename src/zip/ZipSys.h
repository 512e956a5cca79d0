// The few system services the extraction engine needs beyond the support library: output
// files that report how much was written, the write-permission probe, full paths and the
// suppression of critical-error dialogs. Any thread; one thread per object.
#pragma once
#include <cstdint>
#include <string>

#include "DateTime.h"

// An output file: created (replacing any existing file) for writing, not shared.
class TOutFile {
public:
    TOutFile() = default;
    TOutFile(const TOutFile&) = delete;
    TOutFile& operator=(const TOutFile&) = delete;
    ~TOutFile();

    // Fails for a read-only, hidden or system file in the way, like the Windows file system.
    bool Create(const std::string& AFileName);
    bool IsOpen() const { return FHandle != -1; }
    // Bytes actually written; LastError() tells why when fewer than ACount.
    int64_t Write(const void* ABuffer, int64_t ACount);
    // Sets the last-write time from a local date-time; false when that fails.
    bool SetModifiedTime(TDateTime ALocal);
    // False when closing failed.
    bool Close();
    int LastError() const { return FLastError; }

private:
    intptr_t FHandle = -1;
    int FLastError = 0;
};

// Whether a system error code means the disk is full.
bool IsDiskFullError(int ACode);
// The name under which a long path can be opened (Windows: the extended-length form).
std::string LongPathName(const std::string& APath);
// A full path: relative paths are taken from the current folder; "." and ".." resolved.
std::string ExpandFullPath(const std::string& APath);
std::string CurrentFolder(); // with trailing separator
// Creates a uniquely named empty file with the prefix "unz" in the folder and removes it.
bool ProbeFolderWritable(const std::string& AFolder);
// An MS-DOS date (high 16 bits) and time (low 16 bits) as a local date-time; 0 when invalid.
TDateTime DosDateTimeToDateTime(uint32_t ADosDateTime);

// While one exists, the system shows no critical-error dialogs (Windows); elsewhere nothing.
class TCriticalErrorsOff {
public:
    TCriticalErrorsOff();
    ~TCriticalErrorsOff();
    TCriticalErrorsOff(const TCriticalErrorsOff&) = delete;
    TCriticalErrorsOff& operator=(const TCriticalErrorsOff&) = delete;

private:
    unsigned FOld = 0;
};
