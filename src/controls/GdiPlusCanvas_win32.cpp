// TGdiPlusCanvas: GDI text and fills, GDI+ pictures and gradients. User-interface thread only.
#include "GdiPlusCanvas.h"

#include <objidl.h>
#include <gdiplus.h>

#include "ImageCodec.h"
#include "Win.h"

// The edge kinds and sides have the same values as the GDI constants, so DrawEdge passes AKind and
// ASides to the system unchanged.
static_assert(edRaisedOuter == BDR_RAISEDOUTER && edSunkenOuter == BDR_SUNKENOUTER &&
              edRaisedInner == BDR_RAISEDINNER && edSunkenInner == BDR_SUNKENINNER);
static_assert(esLeft == BF_LEFT && esTop == BF_TOP && esRight == BF_RIGHT && esBottom == BF_BOTTOM &&
              esMiddle == BF_MIDDLE);

// TColor and COLORREF share one layout with red in the lowest byte, so a plain colour only loses
// its top byte. A system colour is looked up by its low-byte index.
COLORREF ColorToRGB(TColor AColor) {
    if (IsSystemColor(AColor)) return ::GetSysColor(static_cast<int>(AColor & 0xFF));
    return static_cast<COLORREF>(AColor & 0xFFFFFF);
}

static Gdiplus::Color ToGdiplus(TColor AColor) {
    const COLORREF c = ColorToRGB(AColor);
    return Gdiplus::Color(255, GetRValue(c), GetGValue(c), GetBValue(c));
}

// The DC state is saved here so that the destructor's RestoreDC undoes everything this canvas
// changes: clip region, background mode, alignment and text colour. GDI+ is started before any
// Graphics object is made on the DC.
TGdiPlusCanvas::TGdiPlusCanvas(HDC ADC) : FDC(ADC), FSavedDC(::SaveDC(ADC)) {
    StartGdiplus();
    ::SetBkMode(FDC, TRANSPARENT);
    ::SetTextAlign(FDC, TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

TGdiPlusCanvas::~TGdiPlusCanvas() {
    // The first font that was selected goes back before the last created font is deleted, because
    // a font cannot be deleted while the DC still holds it.
    if (FOldFont) ::SelectObject(FDC, FOldFont);
    if (FFont) ::DeleteObject(FFont);
    ::RestoreDC(FDC, FSavedDC);
}

// Control coordinates become device coordinates by adding the viewport origin.
RECT TGdiPlusCanvas::Device(const TRect& ARect) const {
    return RECT{ARect.Left + FOrigin.X, ARect.Top + FOrigin.Y, ARect.Right + FOrigin.X, ARect.Bottom + FOrigin.Y};
}

// The clip is given in device coordinates. GDI gets it as a region; the rectangle is also kept so
// the GDI+ calls can clip their own Graphics objects to it.
void TGdiPlusCanvas::SetViewport(TPoint AOrigin, const TRect& AClip) {
    FOrigin = AOrigin;
    FClip = AClip;
    FHasClip = true;
    HRGN rgn = ::CreateRectRgn(AClip.Left, AClip.Top, AClip.Right, AClip.Bottom);
    ::SelectClipRgn(FDC, rgn);
    ::DeleteObject(rgn);
}

void TGdiPlusCanvas::SetFont(const TFont& AFont) {
    ::SetTextColor(FDC, ColorToRGB(AFont.Color));
    // Only the colour differs, and it is already set above, so the existing HFONT is kept and no
    // new font is created.
    if (FFont && AFont.Name == FFontSpec.Name && AFont.Height == FFontSpec.Height && AFont.Style == FFontSpec.Style) {
        FFontSpec = AFont;
        return;
    }
    FFontSpec = AFont;
    HFONT font = ::CreateFontW(AFont.Height, 0, 0, 0, AFont.Has(TFontStyle::Bold) ? FW_BOLD : FW_NORMAL,
                               AFont.Has(TFontStyle::Italic), AFont.Has(TFontStyle::Underline), FALSE,
                               DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                               DEFAULT_PITCH | FF_DONTCARE, ToWide(AFont.Name).c_str());
    HGDIOBJ old = ::SelectObject(FDC, font);
    // Only the DC's original font is remembered, for the destructor. Later switches replace and
    // delete the font this canvas made.
    if (!FOldFont) FOldFont = old;
    if (FFont) ::DeleteObject(FFont);
    FFont = font;
}

void TGdiPlusCanvas::SetFontColor(TColor AColor) {
    ::SetTextColor(FDC, ColorToRGB(AColor));
}

TSize TGdiPlusCanvas::TextExtent(const std::string& AText) {
    const std::wstring w = ToWide(AText);
    SIZE size{};
    ::GetTextExtentPoint32W(FDC, w.c_str(), static_cast<int>(w.size()), &size);
    return TSize{size.cx, size.cy};
}

// Text starts at X,Y shifted by the origin and is cut at the device rectangle of AClip.
void TGdiPlusCanvas::TextRect(const TRect& AClip, int X, int Y, const std::string& AText) {
    const std::wstring w = ToWide(AText);
    const RECT clip = Device(AClip);
    ::ExtTextOutW(FDC, X + FOrigin.X, Y + FOrigin.Y, ETO_CLIPPED, &clip, w.c_str(), static_cast<UINT>(w.size()), nullptr);
}

// DT_NOPREFIX shows '&' as written. Wrapped text breaks at words within the width; unwrapped text
// stays on one line.
static UINT TextBoxFlags(bool AWordWrap) {
    return DT_LEFT | DT_TOP | DT_NOPREFIX | (AWordWrap ? DT_WORDBREAK | DT_EDITCONTROL : DT_SINGLELINE);
}

void TGdiPlusCanvas::TextBox(const TRect& ARect, const std::string& AText, bool AWordWrap) {
    std::wstring w = ToWide(AText);
    RECT r = Device(ARect);
    ::DrawTextW(FDC, w.data(), static_cast<int>(w.size()), &r, TextBoxFlags(AWordWrap));
}

int TGdiPlusCanvas::TextBoxHeight(int AWidth, const std::string& AText, bool AWordWrap) {
    // Empty text is measured as one space, so an empty caption still gets the height of one line.
    std::wstring w = ToWide(AText.empty() ? std::string(" ") : AText);
    // DT_CALCRECT keeps the width and sets the bottom to the height the text needs, without
    // drawing.
    RECT r{0, 0, AWidth, 0};
    ::DrawTextW(FDC, w.data(), static_cast<int>(w.size()), &r, TextBoxFlags(AWordWrap) | DT_CALCRECT);
    return r.bottom - r.top;
}

void TGdiPlusCanvas::FillRect(const TRect& ARect, TColor AColor) {
    // Empty rectangles and clNone draw nothing, which Frame3D relies on for rectangles one pixel
    // wide.
    if (ARect.IsEmpty() || AColor == clNone) return;
    const RECT r = Device(ARect);
    HBRUSH brush = ::CreateSolidBrush(ColorToRGB(AColor));
    ::FillRect(FDC, &r, brush);
    ::DeleteObject(brush);
}

// The top and left lines stop one pixel short, so the bottom-right colour takes those two corners.
// For {0,0,10,10}: top {0,0,9,1}, left {0,0,1,9}, bottom {0,9,10,10}, right {9,0,10,10}. ARect
// becomes {1,1,9,9}.
void TGdiPlusCanvas::Frame3D(TRect& ARect, TColor ATopLeft, TColor ABottomRight) {
    const TRect r = ARect;
    FillRect(TRect{r.Left, r.Top, r.Right - 1, r.Top + 1}, ATopLeft);
    FillRect(TRect{r.Left, r.Top, r.Left + 1, r.Bottom - 1}, ATopLeft);
    FillRect(TRect{r.Left, r.Bottom - 1, r.Right, r.Bottom}, ABottomRight);
    FillRect(TRect{r.Right - 1, r.Top, r.Right, r.Bottom}, ABottomRight);
    ARect = Inflate(r, -1, -1);
}

void TGdiPlusCanvas::GradientFill(const TRect& ARect, TColor AStart, TColor AEnd, TGradientDirection ADirection) {
    if (ARect.IsEmpty()) return;
    Gdiplus::Graphics g(FDC);
    g.SetClip(Gdiplus::Rect(FClip.Left, FClip.Top, FClip.Width(), FClip.Height()));
    const RECT r = Device(ARect);
    const Gdiplus::Rect area(r.left, r.top, r.right - r.left, r.bottom - r.top);
    Gdiplus::LinearGradientBrush brush(area, ToGdiplus(AStart), ToGdiplus(AEnd),
                                       ADirection == TGradientDirection::gdVertical ? Gdiplus::LinearGradientModeVertical
                                                                                    : Gdiplus::LinearGradientModeHorizontal);
    // Without this the first row or column takes the end colour of the wrapped pattern.
    brush.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    g.FillRectangle(&brush, area);
}

void TGdiPlusCanvas::DrawEdge(const TRect& ARect, unsigned AKind, unsigned ASides) {
    RECT r = Device(ARect);
    ::DrawEdge(FDC, &r, AKind, ASides);
}

void TGdiPlusCanvas::DrawPicture(const TImage& AImage, const TRect& ATarget, bool AScaled) {
    if (AImage.Empty() || ATarget.IsEmpty()) return;
    // The bitmap is built over the image's own pixels, with a stride of width × 4. Its
    // straight-alpha format matches TImage, so no premultiplying is needed.
    Gdiplus::Bitmap bitmap(AImage.Width(), AImage.Height(), AImage.Width() * 4, PixelFormat32bppARGB,
                           reinterpret_cast<BYTE*>(const_cast<uint32_t*>(AImage.Data())));
    Gdiplus::Graphics g(FDC);
    g.SetClip(Gdiplus::Rect(FClip.Left, FClip.Top, FClip.Width(), FClip.Height()));
    // Half-pixel offset puts pixel centres on the target grid. Pictures drawn at their own size
    // use nearest neighbour, so each pixel lands unchanged, and stretched ones are filtered
    // bicubically.
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    g.SetInterpolationMode(AScaled ? Gdiplus::InterpolationModeHighQualityBicubic
                                   : Gdiplus::InterpolationModeNearestNeighbor);
    Gdiplus::ImageAttributes attributes;
    // Mirrored wrapping makes the filter sample the picture's own edge pixels instead of
    // transparent ones beyond it.
    attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
    const RECT r = Device(ATarget);
    g.DrawImage(&bitmap, Gdiplus::Rect(r.left, r.top, r.right - r.left, r.bottom - r.top), 0, 0, AImage.Width(),
                AImage.Height(), Gdiplus::UnitPixel, &attributes);
}

void TGdiPlusCanvas::DrawImage(const TImage& AImage, int X, int Y) {
    // The target is the picture's own size at X,Y, drawn unscaled.
    DrawPicture(AImage, Bounds(X, Y, AImage.Width(), AImage.Height()), false);
}

void TGdiPlusCanvas::StretchImage(const TImage& AImage, const TRect& ARect) {
    DrawPicture(AImage, ARect, true);
}
