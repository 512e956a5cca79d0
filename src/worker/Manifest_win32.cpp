// Reading the manifest with XmlLite, bound at run time (the toolchain has no import library
// for it), DTDs prohibited. Threads: any; COM is not needed for XmlLite.
#include <objidl.h>
#include <windows.h>
#include <xmllite.h>

#include <cstring>

#include "Manifest.h"
#include "Win.h"

namespace {
using TCreateXmlReader = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);

// Holds one reference that the creating call writes straight into P. The reference is released
// when the holder leaves scope, including when Check throws.
template <class T>
struct TComPtr {
    T* P = nullptr;
    ~TComPtr() {
        if (P) P->Release();
    }
    T* operator->() const { return P; }
};

// The lookup runs once per process, because the static initializer is thread-safe. A failed load
// stays null for every later call, and the library is never freed.
TCreateXmlReader CreateReaderFunction() {
    static TCreateXmlReader fn = [] {
        HMODULE lib = ::LoadLibraryW(L"xmllite.dll");
        return lib ? reinterpret_cast<TCreateXmlReader>(reinterpret_cast<void*>(::GetProcAddress(lib, "CreateXmlReader")))
                   : nullptr;
    }();
    return fn;
}

void Check(HRESULT AResult, const std::string& AFileName) {
    if (FAILED(AResult))
        throw EManifestError(AFileName + " cannot be read as XML (" + SysErrorMessage(static_cast<DWORD>(AResult)) + ")");
}

TManifestNode ElementOf(IXmlReader* AReader, const std::string& AFileName) {
    TManifestNode node;
    node.IsElement = true;
    // The loop ends when there are no more attributes, since the reader then returns S_FALSE
    // rather than S_OK.
    for (HRESULT hr = AReader->MoveToFirstAttribute(); hr == S_OK; hr = AReader->MoveToNextAttribute()) {
        const WCHAR* name = nullptr;
        const WCHAR* value = nullptr;
        Check(AReader->GetLocalName(&name, nullptr), AFileName);
        Check(AReader->GetValue(&value, nullptr), AFileName);
        node.Attributes.emplace_back(FromWide(name ? name : L""), FromWide(value ? value : L""));
    }
    // Moves the reader back to the element, so the next Read continues after the element and not
    // from its last attribute.
    AReader->MoveToElement();
    return node;
}
} // namespace

bool ReadManifest(const std::string& AFileName, std::vector<TManifestNode>& ANodes) {
    ANodes.clear();
    const std::string bytes = ReadManifestBytes(AFileName);
    TCreateXmlReader create = CreateReaderFunction();
    if (!create) throw EManifestError("XmlLite is not available");
    TComPtr<IStream> stream;
    // Allocates one spare byte so that an empty file still gets a block to lock. Passing TRUE
    // below makes the stream own this memory, so releasing the stream frees it.
    HGLOBAL mem = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    if (!mem) throw EManifestError("Out of memory reading " + AFileName);
    std::memcpy(::GlobalLock(mem), bytes.data(), bytes.size());
    ::GlobalUnlock(mem);
    Check(::CreateStreamOnHGlobal(mem, TRUE, &stream.P), AFileName);
    ULARGE_INTEGER size;
    size.QuadPart = bytes.size();
    // Trims the stream to the file's length, so the spare byte is not read as content.
    stream->SetSize(size);
    TComPtr<IXmlReader> reader;
    Check(create(__uuidof(IXmlReader), reinterpret_cast<void**>(&reader.P), nullptr), AFileName);
    // With DTDs prohibited, a DOCTYPE makes Read fail, and the final Check raises the error.
    Check(reader->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit), AFileName);
    Check(reader->SetInput(stream.P), AFileName);
    bool haveRoot = false;
    XmlNodeType type;
    HRESULT hr;
    // The root is at depth 0 and its children are at depth 1. For "<a><b x='1'/>t</a>", b becomes
    // an element with x, "t" becomes an empty node, and the closing tag of a is skipped by its
    // depth.
    while ((hr = reader->Read(&type)) == S_OK) {
        UINT depth = 0;
        Check(reader->GetDepth(&depth), AFileName);
        if (type == XmlNodeType_Element && depth == 0) haveRoot = true;
        if (depth != 1 || type == XmlNodeType_EndElement) continue;
        if (type == XmlNodeType_Element) ANodes.push_back(ElementOf(reader.P, AFileName));
        else ANodes.push_back(TManifestNode{});
    }
    // S_FALSE ends the loop at the end of the input and passes here; any error, such as malformed
    // XML or a prohibited DTD, raises EManifestError.
    Check(hr, AFileName);
    // An empty or rootless file is not a well-formed document (as libxml2 reads it too).
    if (!haveRoot) throw EManifestError(AFileName + " is not well-formed XML");
    return true;
}
