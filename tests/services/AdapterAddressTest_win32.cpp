// The adapter address through NetBIOS: the first-non-zero rule over a scripted adapter list,
// the exact calls made, and the real query under Wine.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <regex>
#include <vector>

#include "AdapterAddress.h"

namespace {
// Address is copied into the status buffer only when Code is NRC_GOODRET or NRC_INCOMP, and then
// only its first six bytes.
struct TAdapter {
    UCHAR Code; // return code of the status query
    std::vector<UCHAR> Address;
};

// A machine with the given LANAs (in enumeration order) and what each one answers.
class TScriptedNetbios {
public:
    TScriptedNetbios(std::vector<UCHAR> ALanas, std::map<UCHAR, TAdapter> AAdapters)
        : FLanas(std::move(ALanas)), FAdapters(std::move(AAdapters)) {}

    // Stands in for the NetBIOS call. It records each command as ENUM, or as RESET or ASTAT with
    // its LANA number, then answers enumeration and status from the script. A reset, or any other
    // command, succeeds.
    UCHAR operator()(NCB& ANcb) {
        Calls.push_back(ANcb.ncb_command == NCBASTAT ? "ASTAT" + std::to_string(ANcb.ncb_lana_num)
                        : ANcb.ncb_command == NCBRESET ? "RESET" + std::to_string(ANcb.ncb_lana_num)
                                                       : "ENUM");
        if (ANcb.ncb_command == NCBENUM) return Enumerate(ANcb);
        if (ANcb.ncb_command == NCBASTAT) return Status(ANcb);
        return NRC_GOODRET;
    }
    std::vector<std::string> Calls;

private:
    // Expects a 256-byte buffer and writes the count and the scripted LANAs. An empty list still
    // writes length 0 but answers NRC_ENVNOTDEF.
    UCHAR Enumerate(NCB& ANcb) {
        EXPECT_EQ(ANcb.ncb_length, 256);
        auto* e = reinterpret_cast<LANA_ENUM*>(ANcb.ncb_buffer);
        e->length = static_cast<UCHAR>(FLanas.size());
        for (size_t i = 0; i < FLanas.size(); ++i) e->lana[i] = FLanas[i];
        return FLanas.empty() ? NRC_ENVNOTDEF : NRC_GOODRET;
    }
    // Checks the buffer length of 60 and the call name, then answers NRC_BRIDGE for any LANA that
    // has no scripted adapter.
    UCHAR Status(NCB& ANcb) {
        // Aggregate initialisation makes this '*' followed by NCBNAMSZ-1 zero bytes.
        static const UCHAR kCallName[NCBNAMSZ] = {'*'};
        EXPECT_EQ(ANcb.ncb_length, 60);
        EXPECT_EQ(std::memcmp(ANcb.ncb_callname, kCallName, NCBNAMSZ), 0);
        auto it = FAdapters.find(ANcb.ncb_lana_num);
        if (it == FAdapters.end()) return NRC_BRIDGE; // no such LANA
        if (it->second.Code == NRC_GOODRET || it->second.Code == NRC_INCOMP)
            std::memcpy(ANcb.ncb_buffer, it->second.Address.data(), 6);
        return it->second.Code;
    }
    std::vector<UCHAR> FLanas;
    std::map<UCHAR, TAdapter> FAdapters;
};

const std::vector<UCHAR> kZero = {0, 0, 0, 0, 0, 0};
const std::vector<UCHAR> kReal = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
const std::vector<UCHAR> kOther = {0xAA, 0xBB, 0xCC, 0x01, 0x02, 0x03};
} // namespace

// The cases show that a failing status query ends the search: it gives "" when nothing was found
// yet, but keeps an all-zero address found earlier. They also show that a failed enumeration still
// leads to LANA 0 being asked.
TEST(GetMacAddress, FirstNonZeroAddressInLanaOrder) {
    struct {
        const char* what;
        std::vector<UCHAR> lanas;
        std::map<UCHAR, TAdapter> adapters;
        const char* result;
    } cases[] = {
        {"first LANA answers", {3, 5}, {{3, {NRC_GOODRET, kReal}}, {5, {NRC_GOODRET, kOther}}}, "00-1A-2B-3C-4D-5E"},
        {"first all zeros, second real", {3, 5}, {{3, {NRC_GOODRET, kZero}}, {5, {NRC_GOODRET, kReal}}}, "00-1A-2B-3C-4D-5E"},
        {"only fixed part fitted", {1}, {{1, {NRC_INCOMP, kOther}}}, "AA-BB-CC-01-02-03"},
        {"first query fails", {3, 5}, {{3, {NRC_BRIDGE, kReal}}, {5, {NRC_GOODRET, kOther}}}, ""},
        {"illegal buffer length", {3}, {{3, {NRC_BUFLEN, kReal}}}, ""},
        {"only adapter all zeros", {0}, {{0, {NRC_GOODRET, kZero}}}, "00-00-00-00-00-00"},
        {"no LANAs: LANA 0 is still asked", {}, {{0, {NRC_GOODRET, kReal}}}, "00-1A-2B-3C-4D-5E"},
        {"zeros then failure keeps zeros", {2, 4}, {{2, {NRC_GOODRET, kZero}}, {4, {NRC_BRIDGE, kReal}}},
         "00-00-00-00-00-00"},
    };
    for (const auto& c : cases) {
        TScriptedNetbios netbios(c.lanas, c.adapters);
        // std::ref lets the function under test use this scripted object itself, not a copy, so
        // its recorded calls stay here.
        EXPECT_EQ(GetMacAddressWith(std::ref(netbios)), c.result) << c.what;
    }
}

TEST(GetMacAddress, ResetsEachLanaBeforeAskingAndStopsAtTheFirstAddress) {
    TScriptedNetbios netbios({7, 2, 9}, {{7, {NRC_GOODRET, kZero}}, {2, {NRC_GOODRET, kReal}}, {9, {NRC_GOODRET, kOther}}});
    EXPECT_EQ(GetMacAddressWith(std::ref(netbios)), "00-1A-2B-3C-4D-5E");
    // Each status query is preceded by a reset of the same LANA, and LANA 9 is never touched once
    // LANA 2 has given an address.
    EXPECT_EQ(netbios.Calls, (std::vector<std::string>{"ENUM", "RESET7", "ASTAT7", "RESET2", "ASTAT2"}));
}

// The real query is checked only for shape: six upper-case hex pairs joined by five dashes.
TEST(GetMacAddress, TheMachinesAddressHasTheSeventeenCharacterForm) {
    std::string mac = GetMacAddress();
    EXPECT_EQ(mac.size(), 17u) << mac;
    EXPECT_TRUE(std::regex_match(mac, std::regex("([0-9A-F]{2}-){5}[0-9A-F]{2}"))) << mac;
}
