// The adapter address through NetBIOS (NCBENUM, NCBRESET, NCBASTAT). Any thread.
#include "AdapterAddress.h"

#include "Str.h"

#include <cstring>

static_assert(sizeof(ADAPTER_STATUS) == 60 && sizeof(LANA_ENUM) == 256, "NetBIOS record layouts");

namespace {
constexpr UCHAR kGoodReturn = 0x00; // NRC_GOODRET
constexpr UCHAR kIncomplete = 0x06; // NRC_INCOMP: only the fixed part of the status fitted
constexpr char kNoAddress[] = "00-00-00-00-00-00";

std::string FormatAddress(const UCHAR* AAddress) {
    return StrFormat("%02X-%02X-%02X-%02X-%02X-%02X", AAddress[0], AAddress[1], AAddress[2], AAddress[3],
                     AAddress[4], AAddress[5]);
}

void EnumLanas(const TNetbiosCall& ANetbios, LANA_ENUM& AEnum) {
    NCB ncb;
    std::memset(&ncb, 0, sizeof ncb);
    ncb.ncb_command = NCBENUM;
    ncb.ncb_buffer = reinterpret_cast<PUCHAR>(&AEnum);
    ncb.ncb_length = sizeof AEnum;
    ANetbios(ncb); // on failure the record stays zero: count 0, LANA 0 first
}

// Resets one LANA, then asks it for its status; the return code of the status query.
UCHAR QueryStatus(const TNetbiosCall& ANetbios, UCHAR ALana, ADAPTER_STATUS& AStatus) {
    NCB ncb;
    std::memset(&ncb, 0, sizeof ncb);
    ncb.ncb_command = NCBRESET;
    ncb.ncb_lana_num = ALana;
    ANetbios(ncb);
    std::memset(&ncb, 0, sizeof ncb);
    ncb.ncb_command = NCBASTAT;
    ncb.ncb_lana_num = ALana;
    ncb.ncb_callname[0] = '*';
    ncb.ncb_buffer = reinterpret_cast<PUCHAR>(&AStatus);
    ncb.ncb_length = sizeof AStatus;
    return ANetbios(ncb);
}
} // namespace

std::string GetMacAddressWith(const TNetbiosCall& ANetbios) {
    LANA_ENUM lanas;
    ADAPTER_STATUS status;
    std::memset(&lanas, 0, sizeof lanas);
    std::memset(&status, 0, sizeof status); // kept across LANAs
    EnumLanas(ANetbios, lanas);
    std::string result;
    int i = 0;
    do {
        UCHAR code = QueryStatus(ANetbios, lanas.lana[i], status);
        if (code == kGoodReturn || code == kIncomplete) result = FormatAddress(status.adapter_address);
        ++i;
    } while (i < lanas.length && i <= MAX_LANA && result == kNoAddress);
    return result;
}

std::string GetMacAddress() {
    return GetMacAddressWith([](NCB& ANcb) { return ::Netbios(&ANcb); });
}
