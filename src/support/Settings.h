// The installer's settings: build-time defaults, each overridable through the environment
// variable of the same name. Any thread.
#pragma once
#include <string>

// Download server for the manifest and components, scheme included (no trailing slash).
std::string DownloadServer();
// Product web service that receives the activation report, scheme included.
std::string WebService();
// Vendor domain in the browser plug-in id "@<domain>/xingmu".
std::string PluginVendorDomain();
