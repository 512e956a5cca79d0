// A move-only open file with 64-bit positions. Any thread; one thread per object.
#pragma once
#include <cstdint>
#include <string>

class TFile {
public:
    enum class TMode {
        Read,         // existing file, reading; others may read and delete
        Create,       // create or truncate, writing; others may read
        ReadWrite,    // existing file, reading and writing
        OpenOrCreate, // existing or new file, reading and writing, not truncated
    };

    TFile() = default;
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;
    TFile(TFile&& AOther) noexcept;
    TFile& operator=(TFile&& AOther) noexcept;
    ~TFile() { Close(); }

    bool Open(const std::string& AFileName, TMode AMode);
    void Close();
    bool IsOpen() const;

    // Bytes read (0 at the end), or -1 on failure.
    int64_t Read(void* ABuffer, int64_t ACount);
    // Reads exactly ACount bytes or fails.
    bool ReadExact(void* ABuffer, int64_t ACount);
    // Writes all bytes or fails.
    bool Write(const void* ABuffer, int64_t ACount);
    bool Seek(int64_t APosition);
    int64_t Position() const;
    int64_t Size() const;
    // Cuts the file at the current position.
    bool Truncate();

    // The system error of the last failed call, as code and text.
    int LastError() const { return FLastError; }
    std::string LastErrorText() const;

private:
    intptr_t FHandle = -1;
    int FLastError = 0;
};

// The text the system gives for an error code of this platform.
std::string SystemErrorText(int ACode);
