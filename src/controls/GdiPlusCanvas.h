// TGdiPlusCanvas: the canvas of the real window. Text, fills, frames and edges are drawn
// with GDI; pictures (alpha-blended) and gradients with GDI+. It draws on a device context
// it does not own, normally the window's back buffer. User-interface thread only.
#pragma once
#include <windows.h>

#include <string>

#include "Canvas.h"

// The RGB value of a colour, system colours resolved.
COLORREF ColorToRGB(TColor AColor);

class TGdiPlusCanvas : public TCanvas {
public:
    explicit TGdiPlusCanvas(HDC ADC);
    ~TGdiPlusCanvas() override;
    TGdiPlusCanvas(const TGdiPlusCanvas&) = delete;
    TGdiPlusCanvas& operator=(const TGdiPlusCanvas&) = delete;

    void SetViewport(TPoint AOrigin, const TRect& AClip) override;
    void SetFont(const TFont& AFont) override;
    void SetFontColor(TColor AColor) override;
    TSize TextExtent(const std::string& AText) override;
    void TextRect(const TRect& AClip, int X, int Y, const std::string& AText) override;
    void TextBox(const TRect& ARect, const std::string& AText, bool AWordWrap) override;
    int TextBoxHeight(int AWidth, const std::string& AText, bool AWordWrap) override;
    void FillRect(const TRect& ARect, TColor AColor) override;
    void Frame3D(TRect& ARect, TColor ATopLeft, TColor ABottomRight) override;
    void GradientFill(const TRect& ARect, TColor AStart, TColor AEnd, TGradientDirection ADirection) override;
    void DrawEdge(const TRect& ARect, unsigned AKind, unsigned ASides) override;
    void DrawImage(const TImage& AImage, int X, int Y) override;
    void StretchImage(const TImage& AImage, const TRect& ARect) override;

private:
    RECT Device(const TRect& ARect) const;
    void DrawPicture(const TImage& AImage, const TRect& ATarget, bool AScaled);

    HDC FDC;
    int FSavedDC;
    TPoint FOrigin;
    TRect FClip{-100000, -100000, 100000, 100000};
    bool FHasClip = false;
    TFont FFontSpec;
    HFONT FFont = nullptr;
    HGDIOBJ FOldFont = nullptr;
};
