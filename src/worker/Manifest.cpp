// Manifest nodes, independent of the XML reader. Threads: any.
#include "Manifest.h"

#include "File.h"
#include "Str.h"

// The attributes are scanned in order, so the first name that matches wins. An attribute that is
// present but empty returns "", not ADefault.
std::string TManifestNode::ReadAttributeString(const std::string& AName, const std::string& ADefault) const {
    for (const auto& [name, value] : Attributes)
        if (SameText(name, AName)) return value;
    return ADefault;
}

bool TManifestNode::HasAttribute(const std::string& AName) const {
    for (const auto& a : Attributes)
        if (SameText(a.first, AName)) return true;
    return false;
}

// Both ReadManifest versions parse these bytes. An empty file gives an empty string and skips the
// read call.
std::string ReadManifestBytes(const std::string& AFileName) {
    TFile f;
    if (!f.Open(AFileName, TFile::TMode::Read)) throw EManifestError("Cannot open " + AFileName + ": " + f.LastErrorText());
    std::string bytes(static_cast<size_t>(f.Size()), '\0');
    if (!bytes.empty() && !f.ReadExact(bytes.data(), static_cast<int64_t>(bytes.size())))
        throw EManifestError("Cannot read " + AFileName + ": " + f.LastErrorText());
    return bytes;
}
