// TUnZip: extracts the entries of a ZIP archive to disk.
//
// Threads: one object serves one thread at a time. Construction, the properties, Extract and
// every event run on the thread that calls Extract (the installer's worker thread); events are
// called synchronously on it, so handlers that touch the user interface hand over to the
// user-interface thread themselves. SetCancel may be called from any thread. The E_RAISE
// message box goes through TZipCommon::ShowMessageHook, which the host sets once at start-up.
//
// Failures: Extract never raises. Every problem is reported through the error channel:
// OnError when assigned, and always the list Errors() (code, text, file name; kept until
// ClearErrors). Every selected entry that fails ends with a 25151 report naming its output
// file (an encrypted entry: its name), after the report of the cause (output file 25215/25110, writes 25136/25160, method
// 25326, encryption 25327/25281). SetArchiveFile raises EFOpenError when an existing archive
// cannot be opened; a missing one makes Extract report 25192.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ZipBase.h"
#include "ZipRecords.h"
#include "ZipStream.h"

// One listed entry: its copy of the central header (if any) and where it lives.
struct THeaderItem {
    TCentral Central;
    bool HasCentral = false;
    int64_t CentralPacked = 0;   // with high parts
    int64_t CentralUnpacked = 0;
    std::string CentralName;     // the name the entry was selected by
    TUnBaseFileInfo Location;
};

// The entry list of one run.
struct TUnBaseHeaderObj {
    std::vector<THeaderItem> Items;
    int32_t FileCount = 0;
    void AddItem(THeaderItem AItem) {
        Items.push_back(std::move(AItem));
        ++FileCount;
    }
};

// The current entry's decode record.
struct TInflateRec {
    uint16_t BitFlag = 0;
    uint32_t CompressType = 0;
    int64_t PackedSize = 0;
    int64_t UnpackedSize = 0;
    int64_t TotalArchiveSize = 0;
};

class TOutFile;

class TUnZip : public TZipCommon {
public:
    TUnZip();
    ~TUnZip() override;

    // The archive; assigning it recognises the archive at once. A missing archive leaves it
    // empty (Extract then reports 25192); one that cannot be opened raises EFOpenError.
    void SetArchiveFile(const std::string& AValue);
    const std::string& ArchiveFile() const { return fArchiveFile; }
    // The destination folder; assigning it adds the trailing separator and creates it.
    void SetExtractDir(const std::string& AValue);
    const std::string& ExtractDir() const { return FExtractDir; }
    void SetZipCmntBufSize(int32_t AValue);
    int32_t ZipCmntBufSize() const { return FZipCmntBufSize; }

    TZipStrings FileSpec;    // patterns selecting entries; empty selects nothing
    TZipStrings ExcludeSpec; // patterns of entries to leave out
    TZipStrings Passwords;
    bool RecurseDirs = true;
    bool UseStoredDirs = true;
    bool CreateStoredDirs = false;
    TOverwriteMode OverwriteMode = omOverwrite;
    bool ConfirmOverwrites = false;
    bool RestoreFileAttr = true;
    TDateAttribute DateAttribute = daFileDate;
    bool TranslateOemChar = false;
    TCpuType CpuType = cptAuto;
    int32_t PasswordAttempts = 3;
    std::string Name;
    intptr_t Tag = 0;

    std::function<void(void* Sender)> OnActivate;
    std::function<void(void* Sender)> OnDeactivate;
    std::function<void(void* Sender, const std::string& FileName, int32_t Count, bool& Extract)> OnBegin;
    std::function<void(void* Sender, const std::string& FileName, bool CRC_PASS)> OnEnd;
    std::function<void(void* Sender, const std::string& FileName, std::string& NewFileName,
                       TOverwriteMode& OverwriteMode)> OnFileExists;
    std::function<void(void* Sender, const std::string& FileName, std::string& NewFileName)> OnRenameFile;
    std::function<void(void* Sender, const std::string& FileName)> OnExcludeFile;
    std::function<void(void* Sender, THeaderTypeState HeadFlag, bool& Cancel)> OnCorruptZipHeader;
    std::function<void(void* Sender, const std::string& ProtectedDir, std::string& UserDir, bool& Cancel)> OnLimitedUser;
    std::function<void(void* Sender, float ElapsedTime)> OnElapsedTime;
    std::function<void(void* Sender, const std::string& FileName, std::string& Password, bool& TryAgain)> OnGetPassword;

    // Extracts the selected entries; returns the number of files accepted for extraction less
    // those that could not be opened or written. Never raises.
    int32_t Extract();

    // Recognition results of the last ArchiveFile assignment.
    TArcType ArcType() const { return fArcType; }
    THeaderTypeState HeaderTypeState() const { return FHeaderTypeState; }
    uint32_t ZipSFX_OffsetAdjustment() const { return FZipSFX_OffsetAdjustment; }
    int64_t OffsetStart() const { return fOffsetStart; }

    // The output path of an entry named AName ("\" separated) under ExtractDir; confined to
    // ExtractDir. Sets and returns fFileName.
    const std::string& MakeOutputPath(const std::string& AName);
    // Whether the decoded entry name is selected by FileSpec and ExcludeSpec. Raises
    // EMaskError for a malformed pattern.
    bool MatchesFileSpec(const std::string& AName);
    // A raw entry name as text ("/" becomes "\"); AHeader is the central header or nullptr.
    static std::string DecodeUTF8Str(TArcType AArcType, const TCentral* AHeader, bool ForceOemEncoding,
                                     TUnicodeFilenames UF, const std::string& AFilename);
    // Creates the folder and every missing parent; whether it exists afterwards.
    static bool CreateFolderPath(const std::string& APath);

private:
    // Recognition and directory walks.
    TArcType GetArcType();
    int64_t GetCentralDirOffset(int64_t BeginPos, int64_t EndPos);
    bool FindEndRecord(int64_t EndPos, int64_t& AEocd);
    int FindCentralDir(int64_t AEocd, int64_t& ACd);
    int64_t SearchLocalHeader(int64_t AStart, int64_t ABlockSize, bool AFirstEmptyIsZero);
    int64_t GetLocalDirOffset();
    THeaderType VerSig(uint32_t Sig, THeaderType HT, bool& Encrypted) const;
    int32_t ReadCentralHeaders();
    bool WalkCentralEntry(int64_t& ABias, bool& ABiased);
    bool VerifyLocal(THeaderItem& AItem, int64_t& ABias, bool& ABiased);
    void CountListed(const THeaderItem& AItem, uint32_t AFileDate, int64_t APacked, int64_t AUnpacked);
    int32_t ReadLocalHeaders();
    void ReadName(uint16_t ALength);
    void ReadExtraField(int64_t ALength, bool AIsCentral);
    void ReadExtraZip64(const uint8_t* AData, int64_t ASize, bool AIsCentral);
    TEncryptionMethod DoGetEncryptionMethod(uint16_t BitFlag) const;
    int64_t EncryptionOverhead() const;

    // The run and one entry.
    bool OpenArchiveForRun();
    void ResetRunState();
    void _Extract();
    void ProcessHeaders();
    void ProcessLocalHeaders();
    void ProcessEntries();
    void LoadLocalEntry(const THeaderItem& AItem);
    void OpenAndExtractFile(size_t AIndex, int32_t fa);
    bool ExtractFolderEntry();
    void ExtractFileEntry(int32_t fa);
    bool doOnBegin(bool BypassReturnTrue);
    bool AskFileExists();
    bool doOnEnd(int BitSize, uint32_t ACRC);
    void AdjustProgress();
    bool EncryptedEntryRefused();
    bool Open_OutFile(TOutFile& AFile, const std::string& FileName);
    void CloseAndSetDate(TOutFile& AFile, const std::string& FileName, uint32_t dt, int32_t fa);
    bool CheckExtractDirAccess(std::string& ADestination);
    bool DestinationWritable(const std::string& APath);

    // Entry data decoding.
    bool ExtractFile(TOutFile& AOutFile);
    int64_t Unstore(TOutFile& AOutFile);
    void Inflate(TOutFile& AOutFile);
    void WriteDecoded(TOutFile& AOutFile, int64_t ACount, int64_t ATotal);
    int64_t ExtractWriteBlock(TOutFile& AOutFile, const uint8_t* ABuffer, int64_t ACount);
    int64_t ReadBlock(uint8_t* ABuffer, int64_t ACount);
    void Flush();

    std::string fArchiveFile;
    std::string FExtractDir;
    int32_t FZipCmntBufSize = 0;
    bool fCheckDirPermissions = true;
    bool fForceOemEncoding = false;
    TUnicodeFilenames fUnicodeFilenames = ufNone;
    int32_t fExternalAttr = 0;

    // Recognition state.
    TArcType fArcType = atNA;
    THeaderTypeState FHeaderTypeState;
    int64_t FLOF = 0;
    int64_t fOffsetStart = -1;
    uint32_t FZipSFX_OffsetAdjustment = 0;

    // Records last read.
    TLocal LocalZipHeader;
    TCentral CentralZipHeader;
    TEnd EndZipHeader;
    TWZip_END64 WZip_End64;
    TWZipLocator WZipLocator;
    TCentral64Hdr Central64Hdr;
    TAesHeader AesHeader;
    TPkAesHeader PkAesHeader;
    std::string UTF8Name;
    std::string ActualFileName;
    int64_t fFilePos = 0;

    // Run state.
    TArchiveStream FArchive;
    std::unique_ptr<TUnBaseHeaderObj> HeaderList;
    int32_t Count = 0;
    std::string fFileName;
    std::string fVolumeName;
    const THeaderItem* pUBFI = nullptr;
    TInflateRec InflateRec;
    uint32_t GlobalDate = 0;
    int64_t fTotalPackedSize = 0;
    int64_t fTotalUnpackedSize = 0;
    int32_t fMaxAge = 0;
    TEncryptionMethod fEncryptionMethod = emNone;
    bool fEncrypted = false;
    bool PasswordAttemptFailed = false;
    bool FEntryFailed = false;
    uint32_t FCrc = 0;              // zlib form: complement of the running register
    int64_t FRemainingUnpacked = 0;
    int64_t Bytes_To_Go = 0;
    std::string FLastFolder;        // the last output folder known to exist
    std::string FBaseFor, FBase;    // ExtractDir and its full form
    std::vector<uint8_t> FOutBuffer;
};
