// The machine's network adapter address through the NetBIOS adapter-status query. Any thread;
// the wizard calls it on the user-interface thread for the activation report. Windows build only.
#pragma once
#include <windows.h>

#include <nb30.h>

#include <functional>
#include <string>

// One NetBIOS call: fills the control block's buffer and gives the return code.
using TNetbiosCall = std::function<UCHAR(NCB&)>;

// The address of the first LANA, as six two-digit upper-case hexadecimal numbers joined by "-"
// (17 characters). When that reads 00-00-00-00-00-00 the next LANAs are tried in order until
// one gives another address; empty when the query on the first LANA fails.
std::string GetMacAddress();
// The same walk over another NetBIOS entry point.
std::string GetMacAddressWith(const TNetbiosCall& ANetbios);
