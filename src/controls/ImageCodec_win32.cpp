// Picture decoding with GDI+. User-interface thread.
#include "ImageCodec.h"

#include <objidl.h>
#include <gdiplus.h>
#include <shlwapi.h>

#include <cstring>

#include "File.h"
#include "Win.h"

bool StartGdiplus() {
    // Started once and left running until the process ends: pictures and canvases may be
    // in use until the very last window is gone.
    static const bool started = [] {
        // The token is never handed back, because GDI+ is not shut down.
        Gdiplus::GdiplusStartupInput input;
        ULONG_PTR token = 0;
        // A static local's initializer runs once, so a failed start is also remembered and not
        // retried.
        return Gdiplus::GdiplusStartup(&token, &input, nullptr) == Gdiplus::Ok;
    }();
    return started;
}

int PngColorType(std::string_view ABytes) {
    static const char Signature[] = "\x89PNG\r\n\x1a\n";
    // Reading the colour type needs the 8-byte signature, the first chunk's 4-byte length and its
    // 4-byte type, then the header fields up to byte 25.
    if (ABytes.size() < 26 || std::memcmp(ABytes.data(), Signature, 8) != 0) return -1;
    if (ABytes.compare(12, 4, "IHDR") != 0) return -1;
    // In IHDR, width and height (4 bytes each) and the bit depth come before the colour type byte
    // at offset 25.
    return static_cast<unsigned char>(ABytes[25]);
}

static bool CopyPixels(Gdiplus::Bitmap& ABitmap, TImage& AImage) {
    const int w = static_cast<int>(ABitmap.GetWidth());
    const int h = static_cast<int>(ABitmap.GetHeight());
    if (w <= 0 || h <= 0) return false;
    Gdiplus::Rect all(0, 0, w, h);
    Gdiplus::BitmapData data{};
    // LockBits converts any source format to straight 32-bit ARGB, the layout TImage stores.
    if (ABitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok) return false;
    TImage image(w, h);
    // Rows are copied one at a time because the stride may include padding and so differ from w ×
    // 4.
    for (int y = 0; y < h; ++y)
        std::memcpy(image.Data() + static_cast<size_t>(y) * w,
                    static_cast<const BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride,
                    static_cast<size_t>(w) * 4);
    ABitmap.UnlockBits(&data);
    AImage = std::move(image);
    return true;
}

bool DecodeImage(std::string_view ABytes, TImage& AImage) {
    // The image is cleared first, so every failing path leaves it empty.
    AImage.Clear();
    // The size is checked so it fits the UINT that SHCreateMemStream takes.
    if (ABytes.empty() || ABytes.size() > 0x7FFFFFFF || !StartGdiplus()) return false;
    IStream* stream = ::SHCreateMemStream(reinterpret_cast<const BYTE*>(ABytes.data()), static_cast<UINT>(ABytes.size()));
    if (!stream) return false;
    bool ok = false;
    {
        Gdiplus::Bitmap bitmap(stream, FALSE);
        ok = bitmap.GetLastStatus() == Gdiplus::Ok && CopyPixels(bitmap, AImage);
    }
    stream->Release();
    // The colour type is set only on success, and -1 when the bytes are not PNG.
    if (ok) AImage.SetColorType(PngColorType(ABytes));
    return ok;
}

bool LoadImageFile(const std::string& AFileName, TImage& AImage) {
    AImage.Clear();
    TFile f;
    if (!f.Open(AFileName, TFile::TMode::Read)) return false;
    const int64_t size = f.Size();
    // Empty files and files over 64 MiB are refused before anything is read.
    if (size <= 0 || size > 64 * 1024 * 1024) return false;
    std::string bytes(static_cast<size_t>(size), '\0');
    if (!f.ReadExact(bytes.data(), size)) return false;
    return DecodeImage(bytes, AImage);
}

std::string LoadResourceBytes(const std::string& AName, LPCWSTR AType, HMODULE AModule) {
    const std::wstring name = ToWide(AName);
    HRSRC info = ::FindResourceW(AModule, name.c_str(), AType);
    if (!info) return {};
    HGLOBAL handle = ::LoadResource(AModule, info);
    const void* data = handle ? ::LockResource(handle) : nullptr;
    // A missing resource, or one that cannot be loaded or locked, gives empty bytes, which
    // DecodeImage then rejects.
    if (!data) return {};
    return std::string(static_cast<const char*>(data), ::SizeofResource(AModule, info));
}

bool LoadImageResource(const std::string& AName, TImage& AImage, HMODULE AModule) {
    return DecodeImage(LoadResourceBytes(AName, MAKEINTRESOURCEW(10), AModule), AImage);
}
