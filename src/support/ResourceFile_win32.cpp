// Copying a resource of the running program to a file through the module's resource table.
// Any thread.
#include "ResourceFile.h"

#include "Exceptions.h"
#include "File.h"
#include "Str.h"
#include "Win.h"

namespace {
struct TResourceView {
    const void* Data = nullptr;
    DWORD Size = 0;
};

// A read-only view of the resource's bytes inside the loaded image; nothing is copied.
TResourceView FindOwnResource(const std::string& AResType, const std::string& AResName) {
    HMODULE self = ::GetModuleHandleW(nullptr);
    HRSRC info = ::FindResourceW(self, ToWide(AResName).c_str(), ToWide(AResType).c_str());
    HGLOBAL handle = info ? ::LoadResource(self, info) : nullptr;
    const void* data = handle ? ::LockResource(handle) : nullptr;
    if (!data) throw EResNotFound(StrFormat("Resource %s not found", AResName.c_str()));
    return {data, ::SizeofResource(self, info)};
}
} // namespace

void SaveResourceToFile(const std::string& ResType, const std::string& ResName, const std::string& FileName) {
    TResourceView view = FindOwnResource(ResType, ResName);
    TFile file;
    if (!file.Open(FileName, TFile::TMode::Create))
        throw EFCreateError("Cannot create file \"" + FileName + "\". " + file.LastErrorText());
    if (!file.Write(view.Data, view.Size)) throw EWriteError("Stream write error: " + file.LastErrorText());
}
