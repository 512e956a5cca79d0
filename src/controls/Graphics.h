// Plain drawing types of the windowless controls: colours, rectangles, fonts and decoded
// images held as straight-alpha pixels. No platform calls. User-interface thread only (the
// types carry no locks; an image may be built on any thread before it is handed over).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A colour: red in the lowest byte, then green, then blue. A value whose top byte is 0xFF
// names a system colour (its low byte is the system colour index).
using TColor = uint32_t;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clYellow = 0x00FFFF;
constexpr TColor clOlive = 0x008080;
constexpr TColor clNone = 0x1FFFFFFF; // "no colour": nothing is painted

constexpr TColor SystemColor(int AIndex) { return 0xFF000000u | static_cast<TColor>(AIndex); }
constexpr TColor clWindow = SystemColor(5);
constexpr TColor clWindowText = SystemColor(8);
constexpr TColor clHighlightText = SystemColor(14);
constexpr TColor clBtnFace = SystemColor(15);
constexpr TColor clBtnShadow = SystemColor(16);
constexpr TColor clGrayText = SystemColor(17);
constexpr TColor clBtnText = SystemColor(18);
constexpr TColor clBtnHighlight = SystemColor(20);

constexpr bool IsSystemColor(TColor AColor) { return (AColor & 0xFF000000u) == 0xFF000000u; }
constexpr TColor RGBColor(int ARed, int AGreen, int ABlue) {
    return static_cast<TColor>(ARed & 0xFF) | (static_cast<TColor>(AGreen & 0xFF) << 8) |
           (static_cast<TColor>(ABlue & 0xFF) << 16);
}

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};

struct TSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const TSize&) const = default;
};

// Left and top inclusive, right and bottom exclusive.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool Contains(TPoint P) const { return P.X >= Left && P.X < Right && P.Y >= Top && P.Y < Bottom; }
    bool operator==(const TRect&) const = default;
};

TRect Bounds(int ALeft, int ATop, int AWidth, int AHeight);
TRect Intersect(const TRect& A, const TRect& B);
TRect Union(const TRect& A, const TRect& B);
TRect Offset(const TRect& A, int ADx, int ADy);
TRect Inflate(const TRect& A, int ADx, int ADy);

enum class TFontStyle : uint8_t { Bold = 1, Italic = 2, Underline = 4 };

// A font as the controls describe it: face name, height in pixels (negative: character
// height, as a form stores it; "Tahoma" 8 points is -11), styles and colour.
struct TFont {
    std::string Name = "Tahoma";
    int Height = -11;
    uint8_t Style = 0; // TFontStyle bits
    TColor Color = clWindowText;
    bool Has(TFontStyle S) const { return (Style & static_cast<uint8_t>(S)) != 0; }
    bool operator==(const TFont&) const = default;
};

// A decoded picture: straight (not premultiplied) 32-bit pixels 0xAARRGGBB, rows top down.
// ColorType is the PNG colour type of the file it came from (3 = palette), or -1 for
// pictures that were not PNG files.
class TImage {
public:
    TImage() = default;
    TImage(int AWidth, int AHeight, uint32_t AFill = 0);

    bool Empty() const { return FWidth <= 0 || FHeight <= 0; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int ColorType() const { return FColorType; }
    void SetColorType(int AType) { FColorType = AType; }
    uint32_t Pixel(int X, int Y) const { return FPixels[static_cast<size_t>(Y) * FWidth + X]; }
    void SetPixel(int X, int Y, uint32_t AValue) { FPixels[static_cast<size_t>(Y) * FWidth + X] = AValue; }
    const uint32_t* Data() const { return FPixels.data(); }
    uint32_t* Data() { return FPixels.data(); }
    void Clear() { *this = TImage(); }

    // Every pixel whose colour equals AColor (alpha ignored) becomes fully transparent: the
    // transparent colour of a bitmap button's bitmaps.
    void MakeColorTransparent(TColor AColor);

private:
    int FWidth = 0;
    int FHeight = 0;
    int FColorType = -1;
    std::vector<uint32_t> FPixels;
};

// The picture a disabled image button shows: a copy of ASource with an alpha channel
// whose every alpha value is divided by 3, so it shows at a third of its opacity. A palette
// image (PNG colour type 3) is copied unchanged.
TImage FadedImage(const TImage& ASource);
