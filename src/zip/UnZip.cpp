// TUnZip's surface and the extraction run: the archive assignment, the run, and each entry's
// begin, open, decode, close and end steps. The thread that calls Extract.
#include "UnZip.h"

#include <algorithm>

#include "FileFun.h"
#include "Str.h"
#include "ZipSys.h"

TUnZip::TUnZip() = default;
TUnZip::~TUnZip() = default;

void TUnZip::SetZipCmntBufSize(int32_t AValue) { FZipCmntBufSize = std::clamp(AValue, 2000, 32767); }

void TUnZip::SetArchiveFile(const std::string& AValue) {
    FArchive.Close();
    fArchiveFile = AValue;
    fArcType = atNA;
    FHeaderTypeState.Clear();
    fOffsetStart = -1;
    FZipSFX_OffsetAdjustment = 0;
    if (AValue.empty()) return;
    if (!FileExists(AValue)) {
        fArchiveFile.clear();
        return;
    }
    if (!FArchive.Open(LongPathName(AValue))) {
        RaiseErrorStr(AValue, {}, "0", FILE_OPEN_ERROR);
        throw EFOpenError(ErrorText(FILE_OPEN_ERROR) + AValue);
    }
    try {
        fArcType = GetArcType();
    } catch (const std::exception&) {
        FArchive.Close();
        fArcType = atNA;
        throw EFOpenError(ErrorText(FILE_OPEN_ERROR) + AValue);
    }
    FArchive.Close();
}

void TUnZip::ResetRunState() {
    fCancel = false;
    Count = 0;
    fEncrypted = false;
    fFilePos = 0;
    fMaxAge = 0;
    fTotalPackedSize = fTotalUnpackedSize = 0;
    PasswordAttemptFailed = false;
    ProgressPosUnpacked = 0;
    fVolumeName = fArchiveFile;
    FLastFolder.clear();
}

int32_t TUnZip::Extract() {
    if (fArchiveFile.empty()) {
        RaiseErrorStr({}, {}, {}, FILE_NOT_FOUND);
        return 0;
    }
    if (!FArchive.Open(LongPathName(fArchiveFile))) {
        RaiseErrorStr({}, {}, fArchiveFile, FILE_OPEN_ERROR);
        return 0;
    }
    FLOF = FArchive.Size();
    ResetRunState();
    try {
        if (OnActivate) OnActivate(this);
        if (OnElapsedTime) ZipTimer.Start();
        fFileName.clear();
        if (FExtractDir.empty()) FExtractDir = CurrentFolder();
        FExtractDir = IncludeTrailingSeparator(FExtractDir);
        std::string dest = FExtractDir;
        if (CheckExtractDirAccess(dest)) {
            FExtractDir = dest;
            _Extract();
        }
    } catch (...) {
        // Whatever a handler raised ends the run, never the caller.
    }
    HeaderList.reset();
    try {
        ZipTimer.Pause();
        if (OnElapsedTime) OnElapsedTime(this, static_cast<float>(ZipTimer.Seconds()));
        if (OnDeactivate) OnDeactivate(this);
    } catch (...) {
    }
    FArchive.Close();
    return Count;
}

void TUnZip::_Extract() {
    HeaderList = std::make_unique<TUnBaseHeaderObj>();
    if (!IsZipFamily(fArcType) || fArcType == atZipDS || fArcType == atZipMV) return;
    const bool local = FHeaderTypeState.Only(htLocal);
    try {
        if ((local ? ReadLocalHeaders() : ReadCentralHeaders()) == 0) return;
    } catch (...) {
        return; // a failed walk (a malformed pattern) extracts nothing
    }
    if (local) ProcessLocalHeaders();
    else ProcessHeaders();
}

// The entries listed from the central directory (with their header copies) or from the
// local headers (without): the same steps, the names decoded with or without the host rule.
void TUnZip::ProcessHeaders() { ProcessEntries(); }
void TUnZip::ProcessLocalHeaders() { ProcessEntries(); }

void TUnZip::ProcessEntries() {
    ProgressPosUnpacked = fTotalUnpackedSize;
    InflateRec.TotalArchiveSize = fTotalUnpackedSize;
    for (size_t i = 0; i < HeaderList->Items.size() && !Cancel(); ++i) {
        pUBFI = &HeaderList->Items[i];
        if (pUBFI->HasCentral) CentralZipHeader = pUBFI->Central;
        LoadLocalEntry(*pUBFI);
        OpenAndExtractFile(i, pUBFI->Location.FileAttr);
    }
    pUBFI = nullptr;
}

void TUnZip::LoadLocalEntry(const THeaderItem& AItem) {
    uint8_t rec[TLocal::Size] = {};
    LocalZipHeader = TLocal{};
    FArchive.Seek(AItem.Location.OffsetOfLocalHeader);
    if (FArchive.Read(rec, TLocal::Size) == TLocal::Size) LocalZipHeader.Load(rec);
    ReadName(LocalZipHeader.ZC.FileNameLen);
    ReadExtraField(LocalZipHeader.ZC.ExtraFieldLen, false);
    const TCentral* central = AItem.HasCentral ? &CentralZipHeader : nullptr;
    ActualFileName = DecodeUTF8Str(fArcType, central, fForceOemEncoding, fUnicodeFilenames, UTF8Name);
    if (ActualFileName.empty()) ActualFileName = AItem.CentralName; // a local header without name
    fFilePos = FArchive.Position();
    fEncryptionMethod = DoGetEncryptionMethod(LocalZipHeader.ZC.BitFlag);
    InflateRec.BitFlag = LocalZipHeader.ZC.BitFlag;
    InflateRec.CompressType = LocalZipHeader.ZC.CompressType;
    InflateRec.PackedSize = Join64(LocalZipHeader.ZC.PackedSize, Central64Hdr.HiPackedSize);
    InflateRec.UnpackedSize = Join64(LocalZipHeader.ZC.UnpackedSize, Central64Hdr.HiUnpackedSize);
    // Sizes written after the data (a data descriptor) are known from the directory.
    if (AItem.HasCentral && InflateRec.PackedSize == 0) InflateRec.PackedSize = AItem.CentralPacked;
    if (AItem.HasCentral && InflateRec.UnpackedSize == 0) InflateRec.UnpackedSize = AItem.CentralUnpacked;
    GlobalDate = LocalZipHeader.ZC.FileDate;
    MakeOutputPath(ActualFileName);
}
