// TGdiPlusCanvas under Wine: fills, frames, edges, alpha-blended and scaled pictures,
// gradients, clipping and Chinese text on a real device context.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "GdiPlusCanvas.h"
#include "GdiTestUtil.h"

namespace {

// White is the same value whether red or blue sits in the low byte.
constexpr uint32_t White = 0xFFFFFF;

// clBtnFace must be resolved through GetSysColor before filling. Untouched pixels stay white.
TEST(GdiPlusCanvas, FillResolvesSystemColours) {
    TDib dib(20, 20);
    TGdiPlusCanvas canvas(dib.DC());
    canvas.FillRect(TRect{0, 0, 10, 10}, clBtnFace);
    canvas.FillRect(TRect{10, 10, 20, 20}, RGBColor(1, 2, 3));
    EXPECT_EQ(dib.At(5, 5), static_cast<uint32_t>(::GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(dib.At(15, 15), RGBColor(1, 2, 3));
    EXPECT_EQ(dib.At(15, 5), White);
}

// The viewport's origin is 10,5 and it is clipped in device coordinates to 10,5,20,10. Both the
// oversized fill and the 30x30 image are cut to that 10x5 area. The image is drawn over the red,
// so the area is blue, and the pixels just outside (20,9; 10,10; 9,5) stay white.
TEST(GdiPlusCanvas, ViewportMovesAndClipsEverything) {
    TDib dib(40, 40);
    TGdiPlusCanvas canvas(dib.DC());
    canvas.SetViewport({10, 5}, TRect{10, 5, 20, 10});
    canvas.FillRect(TRect{0, 0, 100, 100}, clRed);
    // TImage pixels put blue in the low byte, so 0xFF0000FF is opaque blue.
    canvas.DrawImage(TImage(30, 30, 0xFF0000FF), 0, 0); // blue, opaque
    EXPECT_EQ(dib.At(10, 5), clBlue);
    EXPECT_EQ(dib.At(19, 9), clBlue);
    EXPECT_EQ(dib.At(20, 9), White);
    EXPECT_EQ(dib.At(10, 10), White);
    EXPECT_EQ(dib.At(9, 5), White);
}

// The image is drawn at 3,4. Alpha 0x80 blue over white comes out near 127,127,255, and alpha 0
// leaves white. The white ring around the 2x2 block shows that no smoothing spreads colour into
// neighbouring pixels.
TEST(GdiPlusCanvas, PicturesBlendByAlphaAtTheirExactPixels) {
    TDib dib(20, 20);
    TGdiPlusCanvas canvas(dib.DC());
    TImage img(2, 2);
    img.SetPixel(0, 0, 0xFFFF0000); // red
    img.SetPixel(1, 0, 0xFF00FF00); // green
    img.SetPixel(0, 1, 0x800000FF); // half blue
    img.SetPixel(1, 1, 0x00000000); // nothing
    canvas.DrawImage(img, 3, 4);
    EXPECT_EQ(dib.At(3, 4), clRed);
    EXPECT_EQ(dib.At(4, 4), RGBColor(0, 255, 0));
    EXPECT_TRUE(Near(dib.At(3, 5), RGBColor(127, 127, 255), 2)) << std::hex << dib.At(3, 5);
    EXPECT_EQ(dib.At(4, 5), White);
    EXPECT_EQ(dib.At(2, 4), White);
    EXPECT_EQ(dib.At(5, 4), White);
    EXPECT_EQ(dib.At(3, 3), White);
    EXPECT_EQ(dib.At(3, 6), White);
}

// The 2x2 image is scaled to cover pixels 2..11. The rect's right and bottom edges are exclusive,
// so 12,12 stays white.
TEST(GdiPlusCanvas, StretchedPictureCoversTheTarget) {
    TDib dib(20, 20);
    TGdiPlusCanvas canvas(dib.DC());
    canvas.StretchImage(TImage(2, 2, 0xFF0000FF), TRect{2, 2, 12, 12});
    for (TPoint p : {TPoint{2, 2}, TPoint{11, 11}, TPoint{7, 7}, TPoint{2, 11}}) EXPECT_EQ(dib.At(p.X, p.Y), clBlue);
    EXPECT_EQ(dib.At(12, 12), White);
    EXPECT_EQ(dib.At(1, 1), White);
}

// The vertical fill has 101 rows, so row 0 is near black, row 100 near white, and row 50 near mid
// grey (tolerance 8). The horizontal fill has 101 columns running from red to blue.
TEST(GdiPlusCanvas, GradientRunsFromStartToEnd) {
    TDib dib(110, 110);
    TGdiPlusCanvas canvas(dib.DC());
    canvas.GradientFill(TRect{0, 0, 4, 101}, clBlack, clWhite, TGradientDirection::gdVertical);
    EXPECT_TRUE(Near(dib.At(1, 0), clBlack, 4)) << std::hex << dib.At(1, 0);
    EXPECT_TRUE(Near(dib.At(1, 100), clWhite, 4)) << std::hex << dib.At(1, 100);
    EXPECT_TRUE(Near(dib.At(1, 50), RGBColor(128, 128, 128), 8)) << std::hex << dib.At(1, 50);
    canvas.GradientFill(TRect{0, 105, 101, 109}, clRed, clBlue, TGradientDirection::gdHorizontal);
    EXPECT_TRUE(Near(dib.At(0, 106), clRed, 4)) << std::hex << dib.At(0, 106);
    EXPECT_TRUE(Near(dib.At(100, 106), clBlue, 4)) << std::hex << dib.At(100, 106);
}

// The first colour draws the top and left edges and the second the bottom and right, so the 9,0
// corner is blue. The rect is passed by reference and shrinks by one pixel on each side.
TEST(GdiPlusCanvas, FrameDrawsOnePixelAndShrinksTheRectangle) {
    TDib dib(20, 20);
    TGdiPlusCanvas canvas(dib.DC());
    TRect r{0, 0, 10, 10};
    canvas.Frame3D(r, clRed, clBlue);
    EXPECT_EQ(r, (TRect{1, 1, 9, 9}));
    EXPECT_EQ(dib.At(0, 0), clRed);
    EXPECT_EQ(dib.At(0, 5), clRed);
    EXPECT_EQ(dib.At(9, 9), clBlue);
    EXPECT_EQ(dib.At(9, 0), clBlue);
    EXPECT_EQ(dib.At(5, 5), White);
}

TEST(GdiPlusCanvas, EdgeUsesTheSystemColours) {
    TDib dib(20, 20);
    TGdiPlusCanvas canvas(dib.DC());
    canvas.DrawEdge(TRect{0, 0, 10, 10}, edRaisedInner, esTopLeft | esMiddle);
    EXPECT_EQ(dib.At(0, 5), static_cast<uint32_t>(::GetSysColor(COLOR_BTNHIGHLIGHT)));
    EXPECT_EQ(dib.At(5, 5), static_cast<uint32_t>(::GetSysColor(COLOR_BTNFACE)));
}

// The dark pixels of AText written at (2, 2), as a pattern.
std::string TextPattern(const std::string& AText, const TFont& AFont) {
    // Returns the 60x30 area as a 1800-character string. A pixel counts as dark ('#') when its red
    // byte is below 128, which suits black text on white.
    TDib dib(60, 30);
    TGdiPlusCanvas canvas(dib.DC());
    canvas.SetFont(AFont);
    canvas.TextRect(TRect{0, 0, 60, 30}, 2, 2, AText);
    std::ostringstream s;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) s << ((dib.At(x, y) & 0xFF) < 128 ? '#' : '.');
    return s.str();
}

// Each character must set more than 10 dark pixels, and the four patterns must all differ. This is
// checked for both faces.
TEST(GdiPlusCanvas, ChineseCharactersAreDrawnAsDistinctGlyphs) {
    for (const char* face : {"Tahoma", "微软雅黑"}) {
        SCOPED_TRACE(face);
        const TFont font{face, -13, 0, clBlack};
        std::set<std::string> patterns;
        for (const char* ch : {"星", "幕", "安", "装"}) {
            const std::string p = TextPattern(ch, font);
            EXPECT_GT(std::count(p.begin(), p.end(), '#'), 10) << ch;
            patterns.insert(p);
        }
        EXPECT_EQ(patterns.size(), 4u); // not four copies of a missing-glyph box
    }
}

// TextRect clips to the 20-pixel width, so no dark pixel may appear at x 20 or beyond. When
// TextBoxHeight has half the text's width, wrapping makes it taller than one line, while without
// wrapping it equals the single-line height.
TEST(GdiPlusCanvas, TextIsClippedAndMeasured) {
    TDib dib(100, 30);
    TGdiPlusCanvas canvas(dib.DC());
    canvas.SetFont(TFont{"Tahoma", -11, 0, clBlack});
    const TSize size = canvas.TextExtent("许可协议");
    EXPECT_GT(size.Width, 30);
    EXPECT_GE(size.Height, 11);
    canvas.TextRect(TRect{0, 0, 20, 30}, 2, 2, "许可协议");
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 100; ++x)
            if (dib.At(x, y) != White) ++(x < 20 ? inside : outside);
    EXPECT_GT(inside, 10);
    EXPECT_EQ(outside, 0);
    EXPECT_GT(canvas.TextBoxHeight(size.Width / 2, "许可协议", true), size.Height);
    EXPECT_EQ(canvas.TextBoxHeight(size.Width / 2, "许可协议", false), size.Height);
}

} // namespace
