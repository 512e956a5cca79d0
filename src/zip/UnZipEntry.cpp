// One entry of an extraction run: begin (and existing files), folder or file, open, decode,
// close with date and attributes, end with the CRC check. The thread that calls Extract.
#include "FileFun.h"
#include "Str.h"
#include "UnZip.h"
#include "ZipSys.h"

// Except when doOnBegin declines the entry, every path reaches doOnEnd. Decoding failures are only
// recorded in FEntryFailed, so the next entry still runs.
void TUnZip::OpenAndExtractFile(size_t AIndex, int32_t fa) {
    (void)AIndex;
    // doOnEnd reads FEntryFailed and FCrc, so values left from the previous entry would otherwise
    // decide this entry's result.
    FEntryFailed = false;
    FCrc = 0;
    // A name ending in a separator is handled as a folder whatever its stored attributes, because
    // fa is forced to the 0x10 bit tested next.
    if (!fFileName.empty() && IsPathDelimiter(fFileName.back())) fa = 0x10;
    const bool folder = (fa & 0x10) != 0;
    // A zero local CRC falls back to the central record's, but only if one exists with a nonzero
    // packed size. For example, local 0 with central packed size 0 keeps expected at 0.
    uint32_t expected = LocalZipHeader.ZC.CRC32;
    if (expected == 0 && pUBFI && pUBFI->HasCentral && pUBFI->Central.ZC.PackedSize != 0)
        expected = pUBFI->Central.ZC.CRC32;
    try {
        // A declined entry (cancel, OnBegin refusal, kept existing file) only advances progress
        // and gets neither OnEnd nor a CRC report.
        if (!doOnBegin(folder)) {
            AdjustProgress();
            return;
        }
        if (folder) {
            // A folder has no data, so success copies expected into FCrc to make doOnEnd pass.
            // With CreateStoredDirs off, nothing is created and the folder still passes.
            if (CreateStoredDirs && !CreateFolderPath(fFileName)) FEntryFailed = true;
            else FCrc = expected;
        } else if (!EncryptedEntryRefused()) {
            ExtractFileEntry(fa);
        }
    } catch (...) {
        FEntryFailed = true;
    }
    try {
        // Exceptions from OnEnd or from reporting are swallowed, so one entry's handlers cannot
        // stop the run.
        doOnEnd(32, expected);
    } catch (...) {
    }
}

void TUnZip::ExtractFileEntry(int32_t fa) {
    TOutFile out;
    if (!Open_OutFile(out, fFileName)) {
        RaiseErrorStr(fFileName, {}, fVolumeName, FILE_OPEN_ERROR);
        // doOnBegin counted the entry when accepting it. An output that cannot be opened takes
        // that count back.
        --Count;
        AdjustProgress();
        FEntryFailed = true;
        return;
    }
    try {
        FArchive.Seek(fFilePos);
        ExtractFile(out);
    } catch (...) {
        // The output is closed and dated on the failing path too, which releases the handle before
        // the exception reaches OpenAndExtractFile.
        CloseAndSetDate(out, fFileName, GlobalDate, fa);
        throw;
    }
    CloseAndSetDate(out, fFileName, GlobalDate, fa);
}

// An encrypted entry cannot be decrypted by this engine: it ends as failed without an output
// file. The first one of a run says why; later ones fail the same way without a new report.
bool TUnZip::EncryptedEntryRefused() {
    fEncrypted = (InflateRec.BitFlag & 1) != 0;
    if (!fEncrypted) return false;
    if (!PasswordAttemptFailed) {
        // Bit 0x40 or an unknown method is reported as UNSUPPORTED_ENCRYPTION. Otherwise, no
        // password handler and no stored passwords give EVENT_NOT_ASSIGNED, and anything else
        // gives UNSUPPORTED_METHOD.
        if ((InflateRec.BitFlag & 0x40) || fEncryptionMethod == emUnsupported)
            RaiseErrorStr(ActualFileName, {}, fVolumeName, UNSUPPORTED_ENCRYPTION);
        else if (!OnGetPassword && Passwords.Empty())
            RaiseErrorStr(fFileName, "OnGetPassword", fVolumeName, EVENT_NOT_ASSIGNED);
        else
            RaiseErrorStr(fFileName, {}, fVolumeName, UNSUPPORTED_METHOD);
        PasswordAttemptFailed = true;
    }
    FEntryFailed = true;
    AdjustProgress();
    // After this, OnEnd and the CRC_ERROR report from doOnEnd carry ActualFileName.
    fFileName = ActualFileName;
    return true;
}

// Used for entries that are not decoded. The archive percentage moves on as if the entry were
// written: total 1000, position 600, size 200 gives position 400 and 60%. The file percentage is
// 100, or 0 for an empty entry.
void TUnZip::AdjustProgress() {
    const int64_t size = InflateRec.UnpackedSize;
    ProgressPosUnpacked -= size;
    doBranchProgress(size, size, fTotalUnpackedSize);
}

// For folders (BypassReturnTrue) OnBegin is only a notice: the answer is ignored, Count is
// untouched and no overwrite check runs. For files, true means extract, and Count is raised on
// acceptance.
bool TUnZip::doOnBegin(bool BypassReturnTrue) {
    bool extract = true;
    if (BypassReturnTrue) {
        if (OnBegin) {
            // The clock stops while the host's handler runs, so its time is not counted in the
            // run.
            ZipTimer.Pause();
            OnBegin(this, fFileName, Count + 1, extract);
            ZipTimer.Resume();
        }
        return true;
    }
    if (OnBegin) {
        if (OnRenameFile) {
            std::string renamed = fFileName;
            OnRenameFile(this, fFileName, renamed);
            // An empty answer keeps the old name. A new name gets its folder created before it
            // replaces fFileName.
            if (!renamed.empty()) {
                CreateFolderPath(ExtractFilePath(renamed));
                fFileName = renamed;
            }
        }
        ZipTimer.Pause();
        OnBegin(this, fFileName, Count + 1, extract);
        ZipTimer.Resume();
    }
    if (Cancel() || !extract) return false;
    // Overwriting without questions accepts the file whether or not one exists.
    if ((OverwriteMode == omOverwrite && !ConfirmOverwrites) || !FileExists(fFileName)) {
        ++Count;
        return true;
    }
    if (!ConfirmOverwrites) {
        // Without confirmation, skip mode refuses an existing file.
        if (OverwriteMode != omOverwrite) return false;
        ++Count;
        return true;
    }
    return AskFileExists();
}

// Asks the host until the name settles. An empty answer keeps the name, and a bare name is put in
// the old name's folder. Naming a different file turns skip into overwrite. If that file also
// exists, the loop asks again.
bool TUnZip::AskFileExists() {
    if (!OnFileExists) {
        RaiseErrorStr(fFileName, "OnFileExists", fVolumeName, EVENT_NOT_ASSIGNED);
        // The omSkip set here stays for later entries, so every later existing file is skipped
        // without a new report.
        OverwriteMode = omSkip;
        return false;
    }
    for (;;) {
        std::string name;
        OnFileExists(this, fFileName, name, OverwriteMode);
        if (Cancel()) break;
        if (name.empty()) name = fFileName;
        else if (ExtractFilePath(name).empty()) name = ExtractFilePath(fFileName) + name;
        if (name != fFileName && OverwriteMode == omSkip) OverwriteMode = omOverwrite;
        if (OverwriteMode == omOverwrite) CreateFolderPath(ExtractFilePath(name));
        if (SameText(name, fFileName)) break;
        fFileName = name;
        if (OverwriteMode == omSkip || !FileExists(fFileName)) break;
    }
    if (!Cancel() && OverwriteMode != omSkip && FileExists(fFileName)) {
        // The system bit (0x4) refuses the overwrite. Otherwise attributes become 0x80, dropping
        // read-only so the output can be created.
        if (FileGetAttr(fFileName) & 0x4) {
            RaiseErrorStr(fFileName, {}, fVolumeName, UNSUPPORTED_ATTR);
            return false;
        }
        FileSetAttr(fFileName, 0x80);
    }
    // A loop that ended in skip mode declines even without a cancel.
    const bool ok = !Cancel() && OverwriteMode == omOverwrite && !fFileName.empty();
    if (ok) ++Count;
    return ok;
}

bool TUnZip::Open_OutFile(TOutFile& AFile, const std::string& FileName) {
    const std::string folder = ExtractFilePath(FileName);
    // FLastFolder remembers the last folder made sure of, so files in the same folder skip the
    // check. It is cleared on failure so the next file tries again.
    if (folder != FLastFolder) {
        if (!FolderExists(folder) && !CreateFolderPath(folder)) FLastFolder.clear();
        else FLastFolder = folder;
    }
    if (AFile.Create(FileName)) return true;
    // A name that is a folder adds FILE_IS_DIR; the caller still reports FILE_OPEN_ERROR.
    if (FolderExists(FileName)) RaiseErrorStr(FileName, {}, {}, FILE_IS_DIR);
    return false;
}

void TUnZip::CloseAndSetDate(TOutFile& AFile, const std::string& FileName, uint32_t dt, int32_t fa) {
    // daSysDate takes the current time, daMaxFileDate reads fMaxAge as a DOS date, and otherwise
    // dt is used. A zero result leaves the time as the system set it.
    TDateTime t = DateAttribute == daSysDate ? Now()
                : DosDateTimeToDateTime(DateAttribute == daMaxFileDate ? static_cast<uint32_t>(fMaxAge) : dt);
    if (t != 0) AFile.SetModifiedTime(t);
    if (!AFile.Close()) RaiseErrorStr(FileName, {}, fVolumeName, CLOSE_ERROR);
    // Read-only, hidden and system; a plain archive bit needs nothing.
    const int attr = fa & 0x27;
    // Attributes are set only for a value other than plain 0x20 that has a read-only, hidden or
    // system bit. For example, 0x21 sets 0x21, and 0x30 sets nothing.
    if (RestoreFileAttr && fa != 0x20 && (attr & 0x07)) FileSetAttr(FileName, attr);
}

bool TUnZip::doOnEnd(int BitSize, uint32_t ACRC) {
    (void)BitSize;
    // Passing needs no cancel, no recorded failure and a matching CRC. A cancelled entry's report
    // becomes USER_CANCEL inside RaiseErrorStr.
    const bool passed = !Cancel() && !FEntryFailed && (ACRC == FCrc || ACRC == ~FCrc);
    if (OnEnd) OnEnd(this, fFileName, passed);
    if (!passed) RaiseErrorStr(fFileName, {}, fVolumeName, CRC_ERROR);
    return passed;
}
