// Shell shortcuts through the shell link object (IShellLinkW + IPersistFile). Any thread; each
// write initialises and releases OLE on the calling thread.
#include "Shortcut.h"

#include "FileFun.h"
#include "Win.h"

#include <objidl.h>
#include <ole2.h>
#include <shlobj.h>

namespace {
// Owner of one COM interface pointer.
template <class T>
class TComRef {
public:
    TComRef() = default;
    TComRef(const TComRef&) = delete;
    TComRef& operator=(const TComRef&) = delete;
    ~TComRef() {
        if (FPtr) FPtr->Release();
    }
    T* operator->() const { return FPtr; }
    T* Get() const { return FPtr; }
    void** Out() { return reinterpret_cast<void**>(&FPtr); }

private:
    T* FPtr = nullptr;
};

// OLE for the life of one shortcut write. It is released only when this call initialised it,
// so a thread that already runs another COM model keeps it.
class TOleScope {
public:
    TOleScope() : FOk(SUCCEEDED(::OleInitialize(nullptr))) {}
    TOleScope(const TOleScope&) = delete;
    TOleScope& operator=(const TOleScope&) = delete;
    ~TOleScope() {
        if (FOk) ::OleUninitialize();
    }

private:
    bool FOk;
};

bool SaveLink(const std::string& ATarget, const std::string& AArgs, int32_t AIconIndex, const std::string& APath) {
    TComRef<IShellLinkW> link;
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.Out())))
        return false;
    link->SetPath(ToWide(ATarget).c_str());
    link->SetArguments(ToWide(AArgs).c_str());
    link->SetWorkingDirectory(ToWide(ExtractFilePath(ATarget)).c_str());
    link->SetIconLocation(ToWide(ATarget).c_str(), AIconIndex);
    TComRef<IPersistFile> file;
    if (FAILED(link->QueryInterface(IID_IPersistFile, file.Out()))) return false;
    return file->Save(ToWide(APath).c_str(), FALSE) == S_OK;
}

// Any entry at APath: a file, or a folder (link) of that name.
bool PathTaken(const std::string& APath) { return FileGetAttr(APath) != -1; }

bool DeleteLinkIn(const std::string& AFolder, const std::string& AName) {
    if (AFolder.empty()) return true; // no such folder, so no shortcut in it
    std::string path = AFolder + "\\" + AName + ".lnk";
    if (!PathTaken(path)) return true;
    return RemoveFile(path);
}

// The Programs-menu group folder, one level below the menu; empty when the menu cannot be
// resolved or the name is not one folder name, so that nothing but the group itself is ever
// created or deleted (an empty name would mean the whole menu, an unresolved menu the drive root).
std::string ProgramsGroup(const std::string& AGroupName) {
    std::string programs = GetSpecialFolder(CSIDL_PROGRAMS_ID);
    if (programs.empty() || AGroupName.empty() || AGroupName == "." || AGroupName == ".." ||
        AGroupName.find_first_of("\\/") != std::string::npos)
        return {};
    return programs + "\\" + AGroupName;
}
} // namespace

std::string QuickLaunchFolder() {
    std::string appData = GetSpecialFolder(CSIDL_APPDATA_ID);
    return appData.empty() ? std::string() : appData + "\\Microsoft\\Internet Explorer\\Quick Launch";
}

bool CreateShortcut(const std::string& Name, const std::string& Target, const std::string& Args,
                    int32_t IconIndex, const std::string& Folder) {
    if (Folder.empty()) return false; // would land in the root of the current drive
    TOleScope ole;
    return SaveLink(Target, Args, IconIndex, Folder + "\\" + Name + ".LNK");
}

bool CreateProgramsShortcut(const std::string& GroupName, const std::string& Name, const std::string& Target,
                            int32_t IconIndex) {
    std::string group = ProgramsGroup(GroupName);
    if (group.empty() || FolderExists(group) || !CreateFolder(group)) return false;
    return CreateShortcut(Name, Target, "", IconIndex, group);
}

bool DeleteProgramsShortcut(const std::string& GroupName, const std::string& FileName) {
    std::string group = ProgramsGroup(GroupName);
    if (group.empty()) return false;
    if (!FileName.empty()) return RemoveFile(group + "\\" + FileName);
    DeleteFolderRecursive(group);
    return true;
}

bool CreateDesktopShortcut(const std::string& Name, const std::string& Target, int32_t IconIndex) {
    return CreateShortcut(Name, Target, "", IconIndex, GetSpecialFolder(CSIDL_DESKTOPDIRECTORY_ID));
}

bool DeleteDesktopShortcut(const std::string& Name) {
    return DeleteLinkIn(GetSpecialFolder(CSIDL_DESKTOPDIRECTORY_ID), Name);
}

bool CreateQuickLaunchShortcut(const std::string& Name, const std::string& Target, int32_t IconIndex) {
    return CreateShortcut(Name, Target, "", IconIndex, QuickLaunchFolder());
}

bool DeleteQuickLaunchShortcut(const std::string& Name) { return DeleteLinkIn(QuickLaunchFolder(), Name); }
