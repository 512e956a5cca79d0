// TCheckBox: a windowless check box. User-interface thread only.
#include "CheckBox.h"

void TCheckBox::SetCaption(const std::string& AValue) {
    if (FCaption == AValue) return;
    FCaption = AValue;
    Invalidate();
}

void TCheckBox::SetChecked(bool AValue) {
    // An unchanged state neither repaints nor raises OnClick.
    if (FChecked == AValue) return;
    FChecked = AValue;
    Invalidate();
    // The base Click is called by name: the override toggles the state, so calling it here would
    // toggle again and recurse.
    TControl::Click();
}

void TCheckBox::SetColor(TColor AValue) {
    FColor = AValue;
    Invalidate();
}

void TCheckBox::SetCheckColor(TColor AValue) {
    FCheckColor = AValue;
    Invalidate();
}

void TCheckBox::SetWordWrap(bool AValue) {
    FWordWrap = AValue;
    Invalidate();
}

void TCheckBox::Click() {
    // The host calls Click on a release inside the control; toggling through SetChecked is what
    // raises OnClick.
    SetChecked(!FChecked);
}

TRect TCheckBox::BoxRect() const {
    // The box is centred vertically: a control 21 high puts it at top 4; one shorter than 13 puts
    // it at the top.
    const int top = Height() > BoxSize ? (Height() - BoxSize) / 2 : 0;
    return Bounds(0, top, BoxSize, BoxSize);
}

// The classic tick: seven columns three pixels high, down then up.
void TCheckBox::PaintMark(TCanvas& ACanvas, const TRect& ABox) const {
    // Each column is three pixels high starting Rise[i] below the mark's top: columns 0 to 2 go
    // down to their lowest at 4, columns 3 to 6 climb back to 0.
    static constexpr int Rise[7] = {2, 3, 4, 3, 2, 1, 0};
    const int x0 = ABox.Left + 3;
    const int y0 = ABox.Top + 3;
    for (int i = 0; i < 7; ++i) ACanvas.FillRect(Bounds(x0 + i, y0 + Rise[i], 1, 3), FCheckColor);
}

void TCheckBox::Paint(TCanvas& ACanvas) {
    ACanvas.SetFont(Font());
    TRect box = BoxRect();
    // Frame3D shrinks box by one pixel per side, so the face fills only the 11 by 11 inside.
    ACanvas.Frame3D(box, Font().Color, Font().Color);
    ACanvas.FillRect(box, FColor);
    // A fresh BoxRect is passed because box has been shrunk; the tick's offsets are from the outer
    // corner.
    if (FChecked) PaintMark(ACanvas, BoxRect());
    if (FCaption.empty()) return;
    if (!Enabled()) ACanvas.SetFontColor(clGrayText);
    const int left = BoxSize + 4;
    const int textWidth = Width() - left;
    const int textHeight = ACanvas.TextBoxHeight(textWidth, FCaption, FWordWrap);
    // A caption taller than the control starts at the top instead of being centred.
    const int top = textHeight < Height() ? (Height() - textHeight) / 2 : 0;
    ACanvas.TextBox(TRect{left, top, Width(), Height()}, FCaption, FWordWrap);
}
