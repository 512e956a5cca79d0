// Recognition of the archive and the walks of its directory (central headers, or local headers
// when there is no directory): TUnZip's front half. The thread running the engine.
#include <algorithm>
#include <vector>

#include "FileFun.h"
#include "Str.h"
#include "UnZip.h"
#include "ZipSys.h"

using namespace zipbytes;

namespace {
constexpr int64_t kWindow = 32768;
constexpr size_t kMaxName = 511;

// Well-formed UTF-8 by the archive-name rules (lead bytes C2..F4 with their continuations).
bool NameIsUtf8(const std::string& s) {
    // Each lead byte fixes the sequence length: below 0x80 it is 1, C2..DF 2, E0..EF 3 and F0..F4
    // 4; any other lead byte, or a sequence cut short by the end of the string, fails. For example
    // C3 A9 passes, while C0 or F5 as a lead byte fails at once.
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        size_t len = b < 0x80 ? 1 : (b >= 0xC2 && b <= 0xDF) ? 2 : (b >= 0xE0 && b <= 0xEF) ? 3
                   : (b >= 0xF0 && b <= 0xF4) ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            unsigned char c = static_cast<unsigned char>(s[i + k]);
            unsigned lo = 0x80, hi = 0xBF;
            // These bounds narrow the first continuation byte: after E0 it must be A0 or more,
            // after F0 90 or more, after F4 at most 8F. So E0 80 80 fails because 80 is below A0.
            if (k == 1 && b == 0xE0) lo = 0xA0;
            if (k == 1 && b == 0xF0) lo = 0x90;
            if (k == 1 && b == 0xF4) hi = 0x8F;
            if (c < lo || c > hi) return false;
        }
        i += len;
    }
    return true;
}
} // namespace

std::string TUnZip::DecodeUTF8Str(TArcType AArcType, const TCentral* AHeader, bool ForceOemEncoding,
                                  TUnicodeFilenames UF, const std::string& AFilename) {
    // Only the bytes before the first NUL count as the name.
    std::string raw = AFilename.substr(0, AFilename.find('\0'));
    TUnicodeFilenames mode = UF;
    // With a central header of a ZIP-family archive, the host byte of VersionMadeBy overrides UF.
    // Host 0 decodes through the OEM code page; any other host uses no Unicode mode and drops
    // ForceOemEncoding. For example VersionMadeBy 0x0314 has host 3, so the name falls to the ANSI
    // code page unless it is valid UTF-8.
    if (AHeader && IsZipFamily(AArcType)) {
        bool dosHost = (AHeader->VersionMadeBy >> 8) == 0;
        mode = dosHost ? ufOEM : ufNone;
        if (!dosHost) ForceOemEncoding = false;
    }
    bool high = std::any_of(raw.begin(), raw.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    std::string s;
    // A name holding a byte of 0x80 or more that is well-formed UTF-8 is kept as it is, whatever
    // the mode. Pure ASCII names still go through the code-page conversion below.
    if (high && NameIsUtf8(raw)) s = raw;
    else if (mode == ufOEM) s = CodePageToUtf8(raw, SystemOemCodePage());
    else if (mode == ufUTF8) s = NameIsUtf8(raw) ? raw : CodePageToUtf8(raw, SystemAnsiCodePage());
    else s = CodePageToUtf8(raw, ForceOemEncoding ? SystemOemCodePage() : SystemAnsiCodePage());
    // When conversion gives nothing but the raw bytes are well-formed UTF-8, the raw bytes are
    // used.
    if (s.empty() && NameIsUtf8(raw)) s = raw;
    std::replace(s.begin(), s.end(), '/', '\\');
    return s;
}

THeaderType TUnZip::VerSig(uint32_t Sig, THeaderType HT, bool& Encrypted) const {
    // Only the standard signatures: the variant layouts with encrypted headers are not read.
    Encrypted = false;
    // Only the signature of the asked header type is compared, and Encrypted is always false, so
    // callers' enc flags never become true.
    switch (HT) {
    case htLocal: return Sig == LOCAL_SIG ? htLocal : htNone;
    case htCentral: return Sig == CENTRAL_SIG ? htCentral : htNone;
    case htEnding: return Sig == END_SIG ? htEnding : htNone;
    default: return htNone;
    }
}

TArcType TUnZip::GetArcType() {
    // Every recognition result is reset first, so a failed assignment leaves no state from an
    // earlier archive.
    FZipSFX_OffsetAdjustment = 0;
    fOffsetStart = -1;
    FHeaderTypeState.Clear();
    FLOF = FArchive.Size();
    // Files of 19 bytes or fewer are not archives at all (atNA).
    if (FLOF <= 19) return atNA;
    std::vector<uint8_t> head(static_cast<size_t>(std::min(kWindow, FLOF)));
    int64_t n = FArchive.Read(head.data(), static_cast<int64_t>(head.size()));
    if (n >= 2 && head[0] == 'M' && head[1] == 'Z') {
        FHeaderTypeState.Add(htSfx); // self-extracting programs are not read
        return atUnknown;
    }
    // Leading zero bytes are skipped. The signature must then start with 'P' and one of K, L, M,
    // N, with at least four bytes left to test.
    int64_t zeros = 0;
    while (zeros < n && head[static_cast<size_t>(zeros)] == 0) ++zeros;
    if (zeros + 4 > n) return atUnknown;
    const uint8_t* b = head.data() + zeros;
    if (b[0] != 'P' || (b[1] != 'K' && b[1] != 'L' && b[1] != 'M' && b[1] != 'N')) return atUnknown;
    if ((b[2] == 1 && b[3] == 2) || (b[2] == 7 && b[3] == 8)) return atZipMV; // spanned: not read
    if ((b[2] == 'G' && b[3] == '4') || (b[2] == 'C' && b[3] == 'I')) return atUnknown;
    // The result is the central directory offset, the offset of a local header found by search, 0
    // when nothing was found, or -1 when the first local offset lies past the end of the file.
    int64_t r = GetCentralDirOffset(0, FLOF);
    if (r == -1) return atUnsupported;
    // A found local header or a non-zero offset is the start; otherwise the walk starts just after
    // the leading zeros and a local header there is assumed.
    if (FHeaderTypeState.Has(htLocal) || r != 0) {
        fOffsetStart = r;
    } else {
        fOffsetStart = zeros;
        FHeaderTypeState.Add(htLocal);
    }
    return atZip;
}

bool TUnZip::FindEndRecord(int64_t EndPos, int64_t& AEocd) {
    // For files larger than 32 768 bytes the last 32 768 bytes before EndPos are searched.
    // Otherwise EndPos-1 bytes are searched from offset 1; for a 100-byte file that means bytes
    // 1..99.
    int64_t len = FLOF > kWindow ? kWindow : EndPos - 1;
    int64_t start = EndPos - len;
    std::vector<uint8_t> win(static_cast<size_t>(std::max<int64_t>(len, 0)));
    FArchive.Seek(start);
    int64_t n = FArchive.Read(win.data(), len);
    bool enc = false;
    // The scan runs backward, so the end signature nearest the end of the file wins; index 0 of
    // the window is never tested.
    for (int64_t i = n - 4; i >= 1; --i) {
        const uint8_t* p = win.data() + i;
        if (VerSig(U32(p), htEnding, enc) != htEnding) continue;
        FHeaderTypeState.Set(htEnding);
        uint8_t rec[TEnd::Size] = {};
        // A record cut off by the end of the file is padded with zeros before loading.
        std::copy_n(p, std::min<int64_t>(TEnd::Size, n - i), rec);
        EndZipHeader.Load(rec);
        WZipLocator.SignAtr = 0;
        WZip_End64.SignAtr = 0;
        // The ZIP64 locator counts only when it ends exactly where the end record begins. The
        // ZIP64 end record counts only when it starts exactly 76 bytes before the end record.
        if (i >= TWZipLocator::Size && U32(p - TWZipLocator::Size) == LOCATOR_SIG) {
            FHeaderTypeState.Add(htLocator);
            WZipLocator.Load(p - TWZipLocator::Size);
            if (i >= 76 && U32(p - 76) == END64_SIG) {
                WZip_End64.Load(p - 76);
                FHeaderTypeState.Add(htEnding64);
            }
        }
        AEocd = start + i;
        return true;
    }
    return false;
}

int64_t TUnZip::SearchLocalHeader(int64_t AStart, int64_t ABlockSize, bool AFirstEmptyIsZero) {
    // Up to four consecutive blocks from AStart are read, and the first local signature found is
    // returned. A first block that reads nothing gives 0 only with AFirstEmptyIsZero; every other
    // miss gives -1.
    std::vector<uint8_t> block(static_cast<size_t>(ABlockSize));
    bool enc = false;
    for (int k = 0; k < 4; ++k) {
        FArchive.Seek(AStart + k * ABlockSize);
        int64_t n = FArchive.Read(block.data(), ABlockSize);
        if (n <= 0) return (k == 0 && AFirstEmptyIsZero) ? 0 : -1;
        for (int64_t j = 0; j + 4 <= n; ++j) {
            if (block[static_cast<size_t>(j)] != 'P') continue;
            if (VerSig(U32(block.data() + j), htLocal, enc) == htLocal) {
                FHeaderTypeState.Set(htLocal);
                return AStart + k * ABlockSize + j;
            }
        }
    }
    return -1;
}

// 1: a central header confirmed at ACd; 0: not confirmed; -1: too few bytes to tell.
int TUnZip::FindCentralDir(int64_t AEocd, int64_t& ACd) {
    uint8_t rec[TCentral::Size];
    // back assumes the directory ends right where the end record starts.
    const int64_t back = AEocd - EndZipHeader.SizeOfCentralDir;
    ACd = FHeaderTypeState.Has(htEnding64)
              ? static_cast<int64_t>(WZipLocator.RelativeOffsetOfCentralHeader - WZip_End64.SizeOfCentralDir)
              : back;
    // An unreadable ZIP64 candidate falls back to the position counted back from the end record.
    if (!FArchive.ReadAt(ACd, rec, TCentral::Size)) {
        ACd = back;
        if (!FArchive.ReadAt(ACd, rec, TCentral::Size)) return -1;
    }
    CentralZipHeader.Load(rec);
    bool enc = false;
    FZipSFX_OffsetAdjustment = 0;
    // A directory confirmed at its stated place needs no adjustment.
    if (VerSig(CentralZipHeader.SignAtr, htCentral, enc) == htCentral) return 1;
    ACd = back;
    if (!FArchive.ReadAt(ACd, rec, TCentral::Size)) return -1;
    CentralZipHeader.Load(rec);
    if (VerSig(CentralZipHeader.SignAtr, htCentral, enc) != htCentral) return 0;
    // A directory found only by counting back reveals a prefix before the archive, and that
    // difference is later added to every local offset. For example, a recorded offset of 1000 with
    // the directory found at 6000 gives an adjustment of 5000.
    FZipSFX_OffsetAdjustment = static_cast<uint32_t>(ACd) - EndZipHeader.CentralDirOffset;
    return 1;
}

int64_t TUnZip::GetCentralDirOffset(int64_t BeginPos, int64_t EndPos) {
    // The result is 0 for an empty file or an empty or out-of-range span.
    if (FLOF == 0 || BeginPos >= FLOF || BeginPos >= EndPos) return 0;
    FHeaderTypeState.Clear();
    int64_t eocd = 0, cd = 0;
    if (!FindEndRecord(EndPos, eocd)) return 0;
    int found = FindCentralDir(eocd, cd);
    if (found < 0) return 0;
    if (found == 0) {
        // With no central header confirmed, the result comes from a local-header search starting
        // at BeginPos.
        int64_t block = FLOF > kWindow ? kWindow : EndPos - 1;
        return SearchLocalHeader(BeginPos, block, true);
    }
    FHeaderTypeState.Add(htCentral);
    // The first entry's local header, its offset widened by the entry's ZIP64 field.
    FArchive.Seek(cd + TCentral::Size + CentralZipHeader.ZC.FileNameLen);
    ReadExtraField(CentralZipHeader.ZC.ExtraFieldLen, true);
    int64_t local = Join64(CentralZipHeader.RelativeOffsetOfLocalHeader, Central64Hdr.HiOffsetToLocal) +
                    FZipSFX_OffsetAdjustment;
    // A first local header past the end of the file makes the archive atUnsupported.
    if (local > FLOF) return -1;
    uint8_t rec[TLocal::Size] = {};
    LocalZipHeader = TLocal{};
    bool enc = false;
    // Only htLocal depends on this read; the directory offset is returned either way.
    if (FArchive.ReadAt(local, rec, TLocal::Size)) {
        LocalZipHeader.Load(rec);
        if (VerSig(LocalZipHeader.SignAtr, htLocal, enc) == htLocal) FHeaderTypeState.Add(htLocal);
    }
    return cd;
}

// The search covers four blocks of 32 768 bytes starting at byte 15000, giving the first local
// header's offset or -1.
int64_t TUnZip::GetLocalDirOffset() { return SearchLocalHeader(15000, kWindow, false); }

void TUnZip::ReadName(uint16_t ALength) {
    fFilePos = FArchive.Position();
    // At most 511 bytes of the name are kept. The seek still moves past all ALength bytes, leaving
    // the stream on the extra field.
    UTF8Name.assign(std::min<size_t>(ALength, kMaxName), '\0');
    int64_t n = FArchive.Read(UTF8Name.data(), static_cast<int64_t>(UTF8Name.size()));
    UTF8Name.resize(static_cast<size_t>(std::max<int64_t>(n, 0)));
    FArchive.Seek(fFilePos + ALength);
}

void TUnZip::ReadExtraZip64(const uint8_t* AData, int64_t ASize, bool AIsCentral) {
    Tzc& zc = AIsCentral ? CentralZipHeader.ZC : LocalZipHeader.ZC;
    int64_t k = 0;
    auto take = [&](uint32_t& AField, uint16_t& AHigh) {
        // Only a 32-bit field set to 0xFFFFFFFF consumes the next 8 bytes, in the order unpacked,
        // packed, then local offset (central headers only). With only the packed size set so, the
        // first 8 bytes go to it. Bits 32..47 of each value land in the 16-bit high field.
        if (AField != 0xFFFFFFFFu || k + 8 > ASize) return;
        uint64_t v = U64(AData + k);
        k += 8;
        AField = static_cast<uint32_t>(v);
        AHigh = static_cast<uint16_t>(v >> 32);
    };
    take(zc.UnpackedSize, Central64Hdr.HiUnpackedSize);
    take(zc.PackedSize, Central64Hdr.HiPackedSize);
    if (AIsCentral) take(CentralZipHeader.RelativeOffsetOfLocalHeader, Central64Hdr.HiOffsetToLocal);
}

void TUnZip::ReadExtraField(int64_t ALength, bool AIsCentral) {
    // Values from the previous entry are cleared so they cannot carry over to this one.
    AesHeader = {};
    PkAesHeader = {};
    Central64Hdr = {};
    const int64_t end = FArchive.Position() + ALength;
    std::vector<uint8_t> area(static_cast<size_t>(std::max<int64_t>(ALength, 0)));
    int64_t got = FArchive.Read(area.data(), ALength);
    int64_t p = 0, remaining = ALength;
    // The area is walked as id/size blocks; a block whose data runs past the bytes read is
    // skipped.
    while (remaining > 4 && p + 4 <= got) {
        uint16_t id = U16(&area[static_cast<size_t>(p)]);
        uint16_t size = U16(&area[static_cast<size_t>(p + 2)]);
        p += 4;
        remaining -= 4;
        const uint8_t* d = area.data() + p;
        if (p + size <= got) {
            if (id == 0x0001) {
                ReadExtraZip64(d, size, AIsCentral);
            } else if (id == 0x7075 && size >= 5) {
                // This field replaces the name with its data after the first 5 bytes, cut to 511
                // bytes.
                UTF8Name.assign(reinterpret_cast<const char*>(d + 5), std::min<size_t>(size - 5u, kMaxName));
            } else if (id == 0x9901 && size >= 7) {
                AesHeader = {{id, size}, U16(d), U16(d + 2), d[4], U16(d + 5)};
            } else if (id == 0x0017 && size >= 8) {
                PkAesHeader = {{id, size}, U16(d), U16(d + 2), U16(d + 4), U16(d + 6)};
                // Marking the AES header with this id makes DoGetEncryptionMethod report the entry
                // as unsupported.
                AesHeader.ExtendedFieldHdr.HeadId = 0x0017;
            } else if (id == 0x0064 && size >= 8) {
                Central64Hdr.HiPackedSize = U16(d);
                Central64Hdr.HiUnpackedSize = U16(d + 2);
                Central64Hdr.HiOffsetToLocal = U16(d + 4);
                Central64Hdr.MV_HiOffsetToLocal = U16(d + 6);
            }
        }
        p += size;
        remaining -= size;
        if (p >= ALength || remaining < 0) break;
    }
    // The stream always ends just past the extra area, however far the parse got.
    FArchive.Seek(end);
}

TEncryptionMethod TUnZip::DoGetEncryptionMethod(uint16_t BitFlag) const {
    if ((BitFlag & 1) == 0) return emNone;
    if (AesHeader.ExtendedFieldHdr.HeadId == 0x0017) return emUnsupported;
    // An encrypted entry without an AES field counts as emZip_V2. Under vendor version 2, strength
    // 1, 2 or 3 picks 128, 192 or 256; any other strength maps to emAes1_128.
    if (AesHeader.ExtendedFieldHdr.HeadId != 0x9901) return emZip_V2;
    int s = AesHeader.Strength;
    if (AesHeader.VendorVersion == 1) return s == 2 ? emAes1_192 : s == 3 ? emAes1_256 : emAes1_128;
    if (AesHeader.VendorVersion == 2) return s == 1 ? emAes2_128 : s == 2 ? emAes2_192 : s == 3 ? emAes2_256 : emAes1_128;
    return emUnsupported;
}

int64_t TUnZip::EncryptionOverhead() const {
    if (fEncryptionMethod == emZip_V2) return 12;
    // For AES, strength 2 gives 14 bytes, strength 3 gives 18 and any other strength 10.
    // ExtractFile subtracts 10 more for AES entries.
    if (IsAesMethod(fEncryptionMethod)) return AesHeader.Strength == 2 ? 12 + 2 : AesHeader.Strength == 3 ? 16 + 2 : 8 + 2;
    return 0;
}

void TUnZip::CountListed(const THeaderItem& AItem, uint32_t AFileDate, int64_t APacked, int64_t AUnpacked) {
    HeaderList->AddItem(AItem);
    // fMaxAge keeps the largest raw DOS date seen, compared as a signed number.
    fMaxAge = std::max(fMaxAge, static_cast<int32_t>(AFileDate));
    // The encrypted test reads the last loaded local header's flag, and a negative packed size
    // counts as 0.
    if (LocalZipHeader.ZC.BitFlag & 1) APacked -= EncryptionOverhead();
    fTotalPackedSize += std::max<int64_t>(APacked, 0);
    fTotalUnpackedSize += AUnpacked;
}

// Checks that the entry's local header is where the directory says; repairs the offsets of an
// archive behind a prefix once. False ends the walk.
bool TUnZip::VerifyLocal(THeaderItem& AItem, int64_t& ABias, bool& ABiased) {
    uint8_t rec[TLocal::Size];
    bool enc = false;
    // The local header is read at most twice per call. On the first miss in an unbiased walk, the
    // offset of the first local header found from byte 15000 becomes a bias for this and every
    // later entry. A miss once biased reports BAD_LOCAL_OFFSET and marks the entry -1 so it is not
    // listed, but the walk goes on; a failed search returns false and ends it.
    for (;;) {
        LocalZipHeader = TLocal{};
        if (FArchive.ReadAt(AItem.Location.OffsetOfLocalHeader, rec, TLocal::Size)) LocalZipHeader.Load(rec);
        if (VerSig(LocalZipHeader.SignAtr, htLocal, enc) == htLocal) {
            if (ABias != 0) AItem.Central.RelativeOffsetOfLocalHeader += static_cast<uint32_t>(ABias);
            return true;
        }
        if (ABiased) {
            RaiseErrorStr(ActualFileName, {}, fVolumeName, BAD_LOCAL_OFFSET);
            AItem.Location.OffsetOfLocalHeader = -1; // left out
            return true;
        }
        int64_t bias = GetLocalDirOffset();
        if (bias == -1) return false;
        ABias = bias;
        ABiased = true;
        AItem.Location.OffsetOfLocalHeader += bias;
    }
}

bool TUnZip::WalkCentralEntry(int64_t& ABias, bool& ABiased) {
    const int64_t next = FArchive.Position();
    fEncryptionMethod = DoGetEncryptionMethod(CentralZipHeader.ZC.BitFlag);
    // An unsupported encryption is reported and the entry left out, but the walk continues.
    if (fEncryptionMethod == emUnsupported) {
        RaiseErrorStr(ActualFileName, {}, fVolumeName, UNSUPPORTED_ENCRYPTION);
        return true;
    }
    THeaderItem item;
    item.Central = CentralZipHeader;
    item.HasCentral = true;
    item.CentralPacked = Join64(CentralZipHeader.ZC.PackedSize, Central64Hdr.HiPackedSize);
    item.CentralUnpacked = Join64(CentralZipHeader.ZC.UnpackedSize, Central64Hdr.HiUnpackedSize);
    item.CentralName = ActualFileName;
    item.Location.DiskWithThisFile = CentralZipHeader.DiskNumberStart;
    // The local offset is the 64-bit stored offset plus the prefix adjustment plus any bias found
    // so far.
    item.Location.OffsetOfLocalHeader =
        Join64(CentralZipHeader.RelativeOffsetOfLocalHeader, Central64Hdr.HiOffsetToLocal) +
        FZipSFX_OffsetAdjustment + ABias;
    item.Location.FileAttr = CentralZipHeader.ExternalAttr;
    bool go = VerifyLocal(item, ABias, ABiased);
    if (go && item.Location.OffsetOfLocalHeader >= 0)
        CountListed(item, CentralZipHeader.ZC.FileDate, item.CentralPacked, item.CentralUnpacked);
    // The stream returns to just past this header's extra field, whatever VerifyLocal read.
    FArchive.Seek(next);
    return go;
}

int32_t TUnZip::ReadCentralHeaders() {
    // fOffsetStart holds the directory offset found by GetArcType.
    int64_t pos = fOffsetStart, bias = 0;
    bool biased = false;
    uint8_t rec[TCentral::Size];
    // One file holds one disk: a single pass (none when the numbers are inconsistent).
    const int passes = EndZipHeader.NumberOfThisDisk >= EndZipHeader.DiskWithStartOfCentral ? 1 : 0;
    for (int pass = 0; pass < passes; ++pass) {
        bool enc = false;
        CentralZipHeader = TCentral{};
        if (FArchive.ReadAt(pos, rec, TCentral::Size)) CentralZipHeader.Load(rec);
        while (VerSig(CentralZipHeader.SignAtr, htCentral, enc) == htCentral && !Cancel()) {
            ReadName(CentralZipHeader.ZC.FileNameLen);
            ReadExtraField(CentralZipHeader.ZC.ExtraFieldLen, true);
            ActualFileName = DecodeUTF8Str(fArcType, &CentralZipHeader, fForceOemEncoding, fUnicodeFilenames, UTF8Name);
            // Entries not selected are skipped without any local check; only a false from
            // WalkCentralEntry ends the walk early.
            if (MatchesFileSpec(ActualFileName) && !WalkCentralEntry(bias, biased)) break;
            if (Cancel()) break;
            const Tzc& zc = CentralZipHeader.ZC;
            // The next header follows the fixed header, name, extra field and comment. The walk
            // stops at the first position without a central signature.
            pos += TCentral::Size + zc.FileNameLen + zc.ExtraFieldLen + CentralZipHeader.CommentLen;
            CentralZipHeader = TCentral{};
            if (FArchive.ReadAt(pos, rec, TCentral::Size)) CentralZipHeader.Load(rec);
        }
    }
    return HeaderList->FileCount;
}

int32_t TUnZip::ReadLocalHeaders() {
    if (OnCorruptZipHeader) {
        // cancel starts true, so an assigned handler must clear it for the walk to run; with no
        // handler the walk runs anyway.
        bool cancel = true;
        OnCorruptZipHeader(this, FHeaderTypeState, cancel);
        if (cancel) return 0;
    }
    int64_t pos = fOffsetStart;
    uint8_t rec[TLocal::Size];
    bool ok = FArchive.ReadAt(pos, rec, TLocal::Size), enc = false;
    // A leading span marker is stepped over by its 4 bytes.
    if (ok && U32(rec) == SPAN_SIG) ok = FArchive.ReadAt(pos += 4, rec, TLocal::Size);
    while (ok && U32(rec) == LOCAL_SIG && !Cancel()) {
        LocalZipHeader.Load(rec);
        ReadName(LocalZipHeader.ZC.FileNameLen);
        ReadExtraField(LocalZipHeader.ZC.ExtraFieldLen, false);
        ActualFileName = DecodeUTF8Str(fArcType, nullptr, fForceOemEncoding, fUnicodeFilenames, UTF8Name);
        fEncryptionMethod = DoGetEncryptionMethod(LocalZipHeader.ZC.BitFlag);
        const int64_t packed = Join64(LocalZipHeader.ZC.PackedSize, Central64Hdr.HiPackedSize);
        // Entries with an empty decoded name are never listed.
        if (!ActualFileName.empty() && MatchesFileSpec(ActualFileName)) {
            THeaderItem item;
            item.CentralName = ActualFileName;
            item.Location.DiskWithThisFile = 1;
            item.Location.OffsetOfLocalHeader = pos;
            // Local headers carry no attributes, so fExternalAttr stands in, and the disk is set
            // to 1.
            item.Location.FileAttr = fExternalAttr;
            CountListed(item, LocalZipHeader.ZC.FileDate, packed,
                        Join64(LocalZipHeader.ZC.UnpackedSize, Central64Hdr.HiUnpackedSize));
        }
        // Each step relies on the local header's packed size to find where the entry's data ends.
        pos += TLocal::Size + LocalZipHeader.ZC.FileNameLen + LocalZipHeader.ZC.ExtraFieldLen + packed;
        ok = FArchive.ReadAt(pos, rec, TLocal::Size);
    }
    (void)enc;
    return HeaderList->FileCount;
}
