// Settings from the environment, else the values the program was built with. Any thread.
#include "Settings.h"

#include <cstdlib>

namespace {
std::string Setting(const char* AName, const char* ADefault) {
    const char* v = std::getenv(AName);
    std::string s = (v && *v) ? v : ADefault;
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}
} // namespace

std::string DownloadServer() { return Setting("XINGMU_DOWNLOAD_SERVER", XINGMU_DOWNLOAD_SERVER); }
std::string WebService() { return Setting("XINGMU_WEB_SERVICE", XINGMU_WEB_SERVICE); }
std::string PluginVendorDomain() { return Setting("XINGMU_PLUGIN_VENDOR", XINGMU_PLUGIN_VENDOR); }
