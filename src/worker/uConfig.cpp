// Settings file, request token and component update step. Threads: as uConfig.h says.
#include "uConfig.h"

#include <vector>

#include "FileFun.h"
#include "Log.h"
#include "Manifest.h"
#include "Random.h"
#include "Settings.h"
#include "Sha256.h"
#include "Str.h"
#include "UIdHttp.h"

namespace {
// The section and key of Set.ini. kComponent is both the Name matched in the manifest and the file
// name written in the install folder.
const char* const kSection = "Set";
const char* const kKey = "deploy.dll";
const char* const kDefaultVersion = "1.0.0.0";
const char* const kComponent = "deploy.dll";

// Exactly 64 hexadecimal digits in either case. The digest is compared with SameText, so a
// difference in case from the computed digest does not matter.
bool IsSha256Text(const std::string& AText) {
    if (AText.size() != 64) return false;
    for (char c : AText)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

// Downloads beside the component, checks the digest, then puts the file in place.
bool DownloadChecked(TIdHttp2& AHttp, const std::string& AUrl, const std::string& ATarget, const std::string& ASha) {
    // The current component is replaced only after both the digest check and the rename succeed;
    // if either fails, the staged file is removed.
    const std::string staged = ATarget + ".new";
    if (!IsSha256Text(ASha)) {
        AppendLog("组件校验失败 " + AUrl + ": Sha256 \"" + ASha + "\" is not a SHA-256 digest", 1);
        return false;
    }
    if (!AHttp.DownFile(AUrl, staged, false)) return false;
    const std::string actual = Sha256FileHex(staged);
    if (!SameText(actual, ASha)) {
        AppendLog("组件校验失败 " + AUrl + ": Sha256 " + actual + ", expected " + ASha, 1);
        RemoveFile(staged);
        return false;
    }
    if (!RenameFileReplace(staged, ATarget)) {
        AppendLog("组件安装失败 " + ATarget, 1);
        RemoveFile(staged);
        return false;
    }
    return true;
}

// Without a Sha256 attribute the file is downloaded straight onto the target with no check. A
// missing Url is passed on as "".
bool DownloadComponent(TIdHttp2& AHttp, const TManifestNode& ANode, const std::string& AFolder) {
    const std::string url = ANode.ReadAttributeString("Url", "");
    const std::string target = AFolder + kComponent;
    if (ANode.HasAttribute("Sha256")) return DownloadChecked(AHttp, url, target, ANode.ReadAttributeString("Sha256", ""));
    return AHttp.DownFile(url, target, false);
}
} // namespace

void TIniOptions::LoadSettings(TIniFile* Ini) {
    if (!Ini) return;
    FSetdeploy = Ini->ReadString(kSection, kKey, kDefaultVersion);
    if (FSetdeploy.empty()) FSetdeploy = kDefaultVersion;
}

void TIniOptions::SaveSettings(TIniFile* Ini) {
    if (Ini) Ini->WriteString(kSection, kKey, FSetdeploy);
}

void TIniOptions::LoadFromFile(const std::string& FileName) {
    TIniFile ini(FileName);
    LoadSettings(&ini);
}

void TIniOptions::SaveToFile(const std::string& FileName) {
    TIniFile ini(FileName);
    SaveSettings(&ini);
}

std::string RandomString(int32_t Len) {
    static const char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string s;
    while (static_cast<int32_t>(s.size()) < Len) s += kChars[RandomInt(36)];
    return s;
}

// The fresh token gives each manifest request a different address.
std::string ManifestUrl() { return DownloadServer() + "/Lantide/release/Update.xml?key=" + RandomString(12); }

// A failed manifest download, or a document without a root, ends the step quietly. Errors from
// ReadManifest and SaveToFile reach the caller. Set.ini is saved after each successful component,
// so with several matching entries the last success decides both the file and the recorded
// version.
void UpdateComponents(TIdHttp2& AHttp, const std::string& ADesPath) {
    const std::string folder = IncludeTrailingSeparator(ADesPath);
    const std::string manifest = folder + "Update.xml";
    if (!AHttp.DownFile(ManifestUrl(), manifest, false)) return;
    std::vector<TManifestNode> nodes;
    if (!ReadManifest(manifest, nodes)) return;
    TIniOptions options;
    for (const TManifestNode& node : nodes) {
        // The Name value is compared exactly, case included, while attribute names match without
        // regard to case.
        if (!node.IsElement || node.ReadAttributeString("Name", "") != kComponent) continue;
        if (!DownloadComponent(AHttp, node, folder)) continue;
        options.SetSetdeploy(node.ReadAttributeString("Ver", ""));
        options.SaveToFile(folder + "Set.ini");
    }
}
