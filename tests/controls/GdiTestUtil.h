// A 32-bit top-down bitmap in a memory device context, for tests of real drawing.
#pragma once
#include <windows.h>

#include <cstdint>
#include <cstdlib>

// Owns a memory device context with a DIB section selected into it. Copying is deleted because the
// destructor frees both.
class TDib {
public:
    TDib(int AWidth, int AHeight) : FWidth(AWidth) {
        FDC = ::CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        // A negative height makes the bitmap top-down, so row Y starts at FBits[Y * width].
        info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), AWidth, -AHeight, 1, 32, BI_RGB};
        FBitmap = ::CreateDIBSection(FDC, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&FBits), nullptr, 0);
        // The previously selected object is kept so it can be selected back before the bitmap is
        // deleted.
        FOld = ::SelectObject(FDC, FBitmap);
        for (int i = 0; i < AWidth * AHeight; ++i) FBits[i] = 0xFFFFFF; // white
    }
    ~TDib() {
        ::SelectObject(FDC, FOld);
        ::DeleteObject(FBitmap);
        ::DeleteDC(FDC);
    }
    TDib(const TDib&) = delete;
    TDib& operator=(const TDib&) = delete;
    HDC DC() const { return FDC; }
    // The pixel as a colour: red in the lowest byte.
    uint32_t At(int X, int Y) const {
        ::GdiFlush();
        // GdiFlush first, so that batched GDI drawing has reached the bits before they are read.
        const uint32_t p = FBits[Y * FWidth + X];
        // The DIB stores blue in the low byte. Swapping bytes 0 and 2 turns stored 0x00FF0000
        // (red) into 0x0000FF.
        return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
    }

private:
    int FWidth;
    HDC FDC = nullptr;
    HBITMAP FBitmap = nullptr;
    HGDIOBJ FOld = nullptr;
    uint32_t* FBits = nullptr;
};

// Compares only the three low bytes, each within the tolerance. The top byte is ignored.
inline bool Near(uint32_t A, uint32_t B, int ATolerance) {
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(static_cast<int>((A >> shift) & 0xFF) - static_cast<int>((B >> shift) & 0xFF)) > ATolerance) return false;
    return true;
}
