// Test helpers for the windowless controls: a canvas that records every call as a line of
// text, and a host window that records what the host asks of it.
#pragma once
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "Canvas.h"
#include "ControlHost.h"

inline std::string Hex(uint32_t AValue) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", static_cast<unsigned>(AValue));
    return buf;
}

inline std::string RectText(const TRect& R) {
    return std::to_string(R.Left) + "," + std::to_string(R.Top) + "," + std::to_string(R.Right) + "," +
           std::to_string(R.Bottom);
}

// Readable rectangles in test failures.
inline void PrintTo(const TRect& R, std::ostream* AOut) { *AOut << "{" << RectText(R) << "}"; }

// Text is measured as 6 pixels per character (code point) and 13 pixels per line; a word
// wrapped box breaks lines at its width.
class TRecordingCanvas : public TCanvas {
public:
    std::vector<std::string> Ops;
    TFont CurrentFont;
    TColor CurrentFontColor = 0;
    bool RecordViewport = false;

    static int Chars(const std::string& S) {
        int n = 0;
        for (unsigned char c : S)
            if ((c & 0xC0) != 0x80) ++n;
        return n;
    }
    void SetViewport(TPoint AOrigin, const TRect& AClip) override {
        if (RecordViewport) Ops.push_back("viewport " + std::to_string(AOrigin.X) + "," + std::to_string(AOrigin.Y) + " clip " + RectText(AClip));
    }
    void SetFont(const TFont& AFont) override {
        CurrentFont = AFont;
        CurrentFontColor = AFont.Color;
        Ops.push_back("font " + AFont.Name + " " + std::to_string(AFont.Height) + " style " +
                      std::to_string(AFont.Style) + " color " + Hex(AFont.Color));
    }
    void SetFontColor(TColor AColor) override {
        CurrentFontColor = AColor;
        Ops.push_back("fontcolor " + Hex(AColor));
    }
    TSize TextExtent(const std::string& AText) override { return TSize{6 * Chars(AText), 13}; }
    void TextRect(const TRect& AClip, int X, int Y, const std::string& AText) override {
        Ops.push_back("text " + std::to_string(X) + "," + std::to_string(Y) + " clip " + RectText(AClip) + " '" + AText + "'");
    }
    void TextBox(const TRect& ARect, const std::string& AText, bool AWordWrap) override {
        Ops.push_back(std::string("textbox ") + RectText(ARect) + (AWordWrap ? " wrap" : "") + " '" + AText + "'");
    }
    int TextBoxHeight(int AWidth, const std::string& AText, bool AWordWrap) override {
        const int width = 6 * Chars(AText);
        if (!AWordWrap || AWidth <= 0 || width <= AWidth) return 13;
        return 13 * ((width + AWidth - 1) / AWidth);
    }
    void FillRect(const TRect& ARect, TColor AColor) override { Ops.push_back("fill " + RectText(ARect) + " " + Hex(AColor)); }
    void Frame3D(TRect& ARect, TColor ATopLeft, TColor ABottomRight) override {
        Ops.push_back("frame " + RectText(ARect) + " " + Hex(ATopLeft) + " " + Hex(ABottomRight));
        ARect = Inflate(ARect, -1, -1);
    }
    void GradientFill(const TRect& ARect, TColor AStart, TColor AEnd, TGradientDirection ADirection) override {
        Ops.push_back("gradient " + RectText(ARect) + " " + Hex(AStart) + " " + Hex(AEnd) +
                      (ADirection == TGradientDirection::gdVertical ? " v" : " h"));
    }
    void DrawEdge(const TRect& ARect, unsigned AKind, unsigned ASides) override {
        Ops.push_back("edge " + RectText(ARect) + " kind " + Hex(AKind) + " sides " + Hex(ASides));
    }
    // Pictures are named by their first pixel, which the tests make unique.
    void DrawImage(const TImage& AImage, int X, int Y) override {
        Ops.push_back("image " + Hex(AImage.Pixel(0, 0)) + " " + std::to_string(AImage.Width()) + "x" +
                      std::to_string(AImage.Height()) + " at " + std::to_string(X) + "," + std::to_string(Y));
    }
    void StretchImage(const TImage& AImage, const TRect& ARect) override {
        Ops.push_back("stretch " + Hex(AImage.Pixel(0, 0)) + " to " + RectText(ARect));
    }
};

class TRecordingWindow : public THostWindow {
public:
    std::vector<TRect> Invalidated;
    bool Captured = false;
    int Drags = 0;
    TRecordingCanvas Measure;

    void InvalidateRect(const TRect& ARect) override { Invalidated.push_back(ARect); }
    void SetMouseCapture(bool ACapture) override { Captured = ACapture; }
    void BeginWindowDrag() override {
        Captured = false;
        ++Drags;
    }
    TCanvas& MeasureCanvas() override { return Measure; }
};

// Paints one control alone and returns what it drew.
inline std::vector<std::string> PaintOps(TControl& AControl) {
    TRecordingCanvas canvas;
    AControl.Paint(canvas);
    return canvas.Ops;
}
