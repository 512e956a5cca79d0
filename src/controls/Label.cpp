// TLabel and TURLLabel: windowless text. User-interface thread only.
#include "Label.h"

#include "ControlHost.h"

TLabel::TLabel() {
    // A label starts 65 × 17 pixels until AdjustSize fits it to a caption.
    SetBounds(0, 0, 65, 17);
}

void TLabel::SetCaption(const std::string& AValue) {
    if (FCaption == AValue) return;
    // Invalidating before and after the change repaints both the old and the new area, since
    // AdjustSize may change the size.
    Invalidate();
    FCaption = AValue;
    AdjustSize();
    Invalidate();
}

void TLabel::SetAutoSize(bool AValue) {
    FAutoSize = AValue;
    AdjustSize();
}

void TLabel::SetWordWrap(bool AValue) {
    FWordWrap = AValue;
    AdjustSize();
    Invalidate();
}

void TLabel::SetColor(TColor AValue) {
    FColor = AValue;
    Invalidate();
}

// Measures with the host's canvas; a label not yet placed in a host keeps its size.
void TLabel::AdjustSize() {
    if (!FAutoSize || !Host()) return;
    TCanvas& canvas = Host()->MeasureCanvas();
    canvas.SetFont(PaintFont());
    if (FWordWrap) {
        // With word wrap the width stays and only the height follows the text.
        SetBounds(Left(), Top(), Width(), canvas.TextBoxHeight(Width(), FCaption, true));
        return;
    }
    const TSize size = canvas.TextExtent(FCaption.empty() ? std::string(" ") : FCaption);
    // An empty caption gets width 0 but keeps the height of one line.
    SetBounds(Left(), Top(), FCaption.empty() ? 0 : size.Width, size.Height);
}

void TLabel::Paint(TCanvas& ACanvas) {
    if (FColor != clNone) ACanvas.FillRect(ClientRect(), FColor);
    if (FCaption.empty()) return;
    ACanvas.SetFont(PaintFont());
    // This must follow SetFont, which sets the font's own colour.
    if (!Enabled()) ACanvas.SetFontColor(clGrayText);
    ACanvas.TextBox(ClientRect(), FCaption, FWordWrap);
}

TURLLabel::TURLLabel() {
    SetCursor(TCursor::crHandPoint);
    TFont f = Font();
    f.Color = clBlue;
    SetFont(f);
}

void TURLLabel::MouseEnter() {
    // A disabled link does not turn hot; leaving always clears the state.
    if (!Enabled()) return;
    FHot = true;
    Invalidate();
}

void TURLLabel::MouseLeave() {
    FHot = false;
    Invalidate();
}

TFont TURLLabel::PaintFont() const {
    TFont f = Font();
    // The underline is added only to the painted copy, so the label's own font is left unchanged.
    if (FHot) f.Style |= static_cast<uint8_t>(TFontStyle::Underline);
    return f;
}
