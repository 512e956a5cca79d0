// The surface the windowless controls paint on. Coordinates are relative to the control
// being painted (the host sets the origin and the clip before each control). One
// implementation draws with GDI and GDI+ into the window's back buffer; the tests use one
// that records the calls. User-interface thread only.
#pragma once
#include <string>

#include "Graphics.h"

enum class TGradientDirection { gdHorizontal, gdVertical };

// Edge parts for DrawEdge (same meaning as the system's 3D edge drawing).
enum TEdgeKind : unsigned {
    edRaisedOuter = 0x1,
    edSunkenOuter = 0x2,
    edRaisedInner = 0x4,
    edSunkenInner = 0x8,
};
enum TEdgeSides : unsigned {
    esLeft = 0x1,
    esTop = 0x2,
    esRight = 0x4,
    esBottom = 0x8,
    esTopLeft = esLeft | esTop,
    esBottomRight = esRight | esBottom,
    esMiddle = 0x800,
};

class TCanvas {
public:
    virtual ~TCanvas() = default;

    // Host only: the origin (in the host's client coordinates) of what follows, and the
    // rectangle (also in client coordinates) outside which nothing is painted.
    virtual void SetViewport(TPoint AOrigin, const TRect& AClip) = 0;

    // Font used by TextExtent and TextRect; SetFontColor changes only its colour.
    virtual void SetFont(const TFont& AFont) = 0;
    virtual void SetFontColor(TColor AColor) = 0;
    virtual TSize TextExtent(const std::string& AText) = 0;
    // Writes AText at (X, Y) with a transparent background, clipped to AClip.
    virtual void TextRect(const TRect& AClip, int X, int Y, const std::string& AText) = 0;
    // Writes AText inside ARect, wrapped at its width when AWordWrap (lines break between
    // words and between Chinese characters), with a transparent background.
    virtual void TextBox(const TRect& ARect, const std::string& AText, bool AWordWrap) = 0;
    // Height a TextBox of AWidth pixels needs for AText.
    virtual int TextBoxHeight(int AWidth, const std::string& AText, bool AWordWrap) = 0;

    virtual void FillRect(const TRect& ARect, TColor AColor) = 0;
    // One-pixel frame: top and left in ATopLeft, bottom and right in ABottomRight; ARect
    // then shrinks by one pixel on each side.
    virtual void Frame3D(TRect& ARect, TColor ATopLeft, TColor ABottomRight) = 0;
    // Linear gradient from AStart to AEnd: top to bottom (vertical) or left to right.
    virtual void GradientFill(const TRect& ARect, TColor AStart, TColor AEnd, TGradientDirection ADirection) = 0;
    // The system's 3D edge; AKind is a TEdgeKind combination, ASides a TEdgeSides one.
    virtual void DrawEdge(const TRect& ARect, unsigned AKind, unsigned ASides) = 0;

    // Draws AImage at (X, Y) at its own size, blending by its alpha.
    virtual void DrawImage(const TImage& AImage, int X, int Y) = 0;
    // Draws AImage scaled to ARect, blending by its alpha.
    virtual void StretchImage(const TImage& AImage, const TRect& ARect) = 0;
};
