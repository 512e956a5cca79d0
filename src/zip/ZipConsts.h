// Enumerations, error codes and their texts, and the engine's own exception class. Any thread.
#pragma once
#include <cstdint>
#include <string>

#include "Exceptions.h"

enum THeaderType : uint8_t { htLocal, htCentral, htEnding, htLocator, htEnding64, htSfx, htNone };

// A set of header types, bit n standing for member n.
struct THeaderTypeState {
    uint8_t Bits = 0;
    bool Has(THeaderType T) const { return (Bits >> T) & 1u; }
    void Add(THeaderType T) { Bits = static_cast<uint8_t>(Bits | (1u << T)); }
    void Clear() { Bits = 0; }
    void Set(THeaderType T) { Bits = static_cast<uint8_t>(1u << T); }
    bool Only(THeaderType T) const { return Bits == (1u << T); }
    bool operator==(const THeaderTypeState&) const = default;
};
inline bool HeaderStateIsBlank(THeaderTypeState S) { return S.Bits == 0 || S.Only(htSfx); }

enum TArcType : uint8_t {
    atNA, atUnsupported, atFileOpenErr, atUnknown, atAce, atAceExe, atArc, atArcExe, atArj,
    atArjExe, atB64, atBh, atBhExe, atBz2, atCab, atCabExe, atGZip, atHA, atJar, atJarExe, atLha,
    atLhaExe, atLzh, atLzhExe, atMsGZ, atPak, atPakExe, atRar, atRarExe, atTar, atTarGz, atTarBz,
    atUUE, atZip, atZipExe, atZipDS, atZipMV, atZoo, at7Zip
};
// atJar, atJarExe and atZip to atZipMV.
inline bool IsZipFamily(TArcType A) { return A == atJar || A == atJarExe || (A >= atZip && A <= atZipMV); }

enum TOverwriteMode : uint8_t { omOverwrite, omSkip };
enum TDateAttribute : uint8_t { daFileDate, daSysDate, daMaxFileDate };
enum TCpuType : uint8_t { cptAuto, cpt80286, cpt80386, cpt80486 };
enum TUnicodeFilenames : uint8_t { ufNone, ufUTF8, ufOEM };
enum TFileAccessMethod : uint8_t {
    faFile, faMemoryStream, faUserStream, faTempStream, faPointer, faNul, faSearch, faVerify,
    faAppend, faArchiveStream, faRun, faSkip
};
enum TEncryptionMethod : uint8_t {
    emAes1_128, emAes1_192, emAes1_256, emAes2_128, emAes2_192, emAes2_256, emZip_V2,
    emPkAes1_128, emPkAes1_192, emPkAes1_256, emPkAes2_128, emPkAes2_192, emPkAes2_256, emNone,
    emUnsupported
};
inline bool IsAesMethod(TEncryptionMethod M) { return M <= emAes2_256; }

// Numbered problems reported through the error channel.
enum : int32_t {
    FILE_IS_DIR = 25110,
    BAD_LOCAL_OFFSET = 25115,
    WRITE_ERROR = 25136,
    UNSUPPORTED_ATTR = 25137,
    CLOSE_ERROR = 25142,
    DIR_CREATE_ERROR = 25150,
    CRC_ERROR = 25151,
    INVALID_DIR = 25158,
    DISK_FULL = 25160,
    FILE_NOT_FOUND = 25192,
    FILE_OPEN_ERROR = 25215,
    USER_ACCESS = 25279,
    USER_ABORT_SILENT = 25280,
    EVENT_NOT_ASSIGNED = 25281,
    UNSUPPORTED_METHOD = 25326,
    UNSUPPORTED_ENCRYPTION = 25327,
    USER_CANCEL = 25361,
};

// The text of an error code; empty for an unknown code.
std::string ErrorText(int32_t ACode);

// Raised inside entry decoding for failed writes and a full disk; caught by the engine itself.
class E_RAISE : public Exception {
public:
    E_RAISE(std::string AMessage, int32_t ACode) : Exception(std::move(AMessage)), FCode(ACode) {}
    int32_t Code() const { return FCode; }

private:
    int32_t FCode;
};

// A selection pattern that cannot be read (an unterminated "[").
class EMaskError : public Exception {
public:
    using Exception::Exception;
};
