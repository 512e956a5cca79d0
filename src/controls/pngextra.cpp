// TPNGButton: the image push button. User-interface thread only.
#include "pngextra.h"

TPNGButton::TPNGButton() {
    // The default size is 23×23 at the current position.
    SetBounds(Left(), Top(), 23, 23);
}

void TPNGButton::SetButtonLayout(TPNGButtonLayout AValue) {
    FButtonLayout = AValue;
    Invalidate();
}

void TPNGButton::SetButtonStyle(TPNGButtonStyle AValue) {
    fButtonStyle = AValue;
    Invalidate();
}

void TPNGButton::SetCaption(const std::string& AValue) {
    FCaption = AValue;
    Invalidate();
}

void TPNGButton::SetCaptionAlign(TAlignment AValue) {
    FCaptionAlign = AValue;
    Invalidate();
}

void TPNGButton::SetIsShowCaption(bool AValue) {
    if (FIsShowCaption == AValue) return;
    FIsShowCaption = AValue;
    Invalidate();
}

void TPNGButton::SetImageNormal(const TImage& AImage) {
    fImageNormal = AImage;
    // The disabled picture is derived again on every call, which replaces any picture set earlier
    // through SetImageDisabled.
    fImageDisabled = FadedImage(AImage);
    Invalidate();
}

void TPNGButton::SetImageDown(const TImage& AImage) {
    FImageDown = AImage;
    Invalidate();
}

void TPNGButton::SetImageOver(const TImage& AImage) {
    fImageOver = AImage;
    Invalidate();
}

void TPNGButton::SetImageDisabled(const TImage& AImage) {
    fImageDisabled = AImage;
    Invalidate();
}

void TPNGButton::AssignImages(const TImage& ANormal, const TImage& ADown, const TImage& AOver,
                              const TImage& ADisabled) {
    fImageNormal = ANormal;
    FImageDown = ADown;
    fImageOver = AOver;
    fImageDisabled = ADisabled;
    Invalidate();
}

void TPNGButton::SetDrawUniqueFaceColorOnMouseOver(TColor AValue) {
    // An unchanged value causes no repaint; the picture and caption setters above repaint every
    // time.
    if (FDrawFaceOnMouseOver == AValue) return;
    FDrawFaceOnMouseOver = AValue;
    Invalidate();
}

void TPNGButton::SetDrawUniqueFaceColorOnPush(TColor AValue) {
    if (FDrawFaceOnPush == AValue) return;
    FDrawFaceOnPush = AValue;
    Invalidate();
}

void TPNGButton::SetDrawBorderOnMouseOver(TColor AValue) {
    if (FDrawBorderOnMouseOver == AValue) return;
    FDrawBorderOnMouseOver = AValue;
    Invalidate();
}

void TPNGButton::SetDrawBorderOnPush(TColor AValue) {
    if (FDrawBorderOnPush == AValue) return;
    FDrawBorderOnPush = AValue;
    Invalidate();
}

// Every change of state goes through here and repaints.
void TPNGButton::SetButtonState(TPNGButtonState AValue) {
    // No equality check: setting the same state still repaints.
    FButtonState = AValue;
    Invalidate();
}

void TPNGButton::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
    // Only the left button presses, and only from the normal state; a disabled button never goes
    // down.
    if (FButtonState == TPNGButtonState::pbsNormal && AButton == TMouseButton::mbLeft)
        SetButtonState(TPNGButtonState::pbsDown);
    TControl::MouseDown(AButton, AShift, X, Y);
}

void TPNGButton::Click() {
    // The state returns to normal before the base Click runs, so click handlers see an unpressed
    // button.
    if (FButtonState == TPNGButtonState::pbsDown) SetButtonState(TPNGButtonState::pbsNormal);
    TControl::Click();
}

void TPNGButton::MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) {
    // Releasing any button ends the pressed state.
    if (FButtonState == TPNGButtonState::pbsDown) SetButtonState(TPNGButtonState::pbsNormal);
    TControl::MouseUp(AButton, AShift, X, Y);
}

void TPNGButton::MouseMove(TShiftState AShift, int X, int Y) {
    // Hover is set here only when the pointer is inside the bounds and the button is not pressed;
    // it is cleared only by MouseLeave.
    if (X >= 0 && X < Width() && Y >= 0 && Y < Height() && !fMouseOverControl &&
        FButtonState != TPNGButtonState::pbsDown) {
        fMouseOverControl = true;
        Invalidate();
    }
    TControl::MouseMove(AShift, X, Y);
}

void TPNGButton::MouseEnter() {
    // A disabled button raises no enter or leave events and keeps its hover flag.
    if (!Enabled()) return;
    if (OnMouseEnter) OnMouseEnter(this);
    fMouseOverControl = true;
    Invalidate();
}

void TPNGButton::MouseLeave() {
    if (!Enabled()) return;
    if (OnMouseExit) OnMouseExit(this);
    fMouseOverControl = false;
    Invalidate();
}

void TPNGButton::EnabledChanged() {
    // Enabling always gives pbsNormal, even if the button was down.
    SetButtonState(Enabled() ? TPNGButtonState::pbsNormal : TPNGButtonState::pbsDisabled);
}

const TImage& TPNGButton::CurrentImage(bool APressed) const {
    // The order is pressed, then hover (enabled buttons only), then disabled, then normal; an
    // empty picture falls through to the next one.
    if (APressed && !FImageDown.Empty()) return FImageDown;
    if (fMouseOverControl && !fImageOver.Empty() && Enabled()) return fImageOver;
    if (FButtonState == TPNGButtonState::pbsDisabled && !fImageDisabled.Empty()) return fImageDisabled;
    return fImageNormal;
}

// Caption position; every halving truncates toward zero, as C++ division does.
TPNGButton::TCaptionPlace TPNGButton::PlaceCaption(TCanvas& ACanvas, const TImage& AImage, bool APressed) const {
    const int imgW = AImage.Width();
    int imgH = AImage.Height();
    int textW = 0;
    int textH = 0;
    if (FIsShowCaption && !FCaption.empty()) {
        const TSize ext = ACanvas.TextExtent(FCaption);
        textW = ext.Width;
        textH = ext.Height;
        // Four extra pixels separate the picture from a shown caption.
        imgH += 4;
    }
    // A pressed caption sits 3 pixels further right and down instead of 1, so it looks pushed in.
    const int ofs = APressed ? 3 : 1;
    const int width = Width();
    const int height = Height();
    TCaptionPlace at;
    switch (FCaptionAlign) {
    case TAlignment::taLeftJustify: at.X = 5; break;
    case TAlignment::taRightJustify: at.X = width - textW - 5 - ofs; break;
    // Example: width 100, text 40 wide, not pressed gives (100-40)/2+1 = 31.
    case TAlignment::taCenter: at.X = (width - textW) / 2 + ofs; break;
    }
    at.Y = (height - textH) / 2;
    switch (FButtonLayout) {
    // Text below the picture. Example: height 60, picture 20+4 = 24, text 16 gives
    // (60-24-16)/2+24+2 = 36, then 37 after the offset.
    case TPNGButtonLayout::pbsImageAbove: at.Y = (height - imgH - textH) / 2 + imgH + 2; break;
    case TPNGButtonLayout::pbsImageBellow: at.Y = (height - imgH - textH) / 2; break;
    // The horizontal layouts replace the X chosen by the alignment and keep the centred Y; the
    // vertical ones keep the alignment's X.
    case TPNGButtonLayout::pbsImageLeft: at.X = (width - imgW - textW) / 2 + imgW + 5; break;
    case TPNGButtonLayout::pbsImageRight: at.X = (width - imgW - textW) / 2; break;
    case TPNGButtonLayout::pbsImageGround: at.X = (width - textW) / 2 + ofs; break;
    }
    // The press offset goes onto Y for every layout.
    at.Y += ofs;
    return at;
}

// Flat and frameless styles: border then face while pressed or hot; a flat button at rest
// gets a shadow-coloured frame.
void TPNGButton::PaintFlatFrame(TCanvas& ACanvas, TRect& ARect, bool APressed) const {
    bool border = false;
    bool face = false;
    TColor borderColor = 0;
    TColor start = 0;
    TColor end = 0;
    TColor single = 0;
    if (APressed) {
        border = IsDrawBorderOnPush;
        borderColor = FDrawBorderOnPush;
        face = IsDrawFaceOnPush;
        start = DrawPushFaceStartColor;
        end = DrawPushFaceEndColor;
        single = FDrawFaceOnPush;
    } else if (fMouseOverControl || FButtonState == TPNGButtonState::pbsDown) {
        border = IsDrawBorderOnMouseOver;
        borderColor = FDrawBorderOnMouseOver;
        face = IsDrawFaceOnMouseOver;
        start = DrawOverFaceStartColor;
        end = DrawOverFaceEndColor;
        single = FDrawFaceOnMouseOver;
    } else {
        // A frameless button at rest draws nothing here.
        if (fButtonStyle == TPNGButtonStyle::pbsFlat) ACanvas.Frame3D(ARect, clBtnShadow, clBtnShadow);
        return;
    }
    // The border is drawn before the face.
    if (border) ACanvas.Frame3D(ARect, borderColor, borderColor);
    if (!face) return;
    // The gradient uses the start and end colours of the current case; otherwise the single colour
    // fills the rect.
    if (IsDrawGradientColorFace)
        ACanvas.GradientFill(ARect, start, end, DrawGradientColorDireciton);
    else
        ACanvas.FillRect(ARect, single);
}

// The standard raised (or sunken while pressed) push-button face on the whole client area.
void TPNGButton::PaintDefaultFace(TCanvas& ACanvas, bool APressed) const {
    TRect r = ClientRect();
    if (APressed) {
        ACanvas.DrawEdge(r, edSunkenInner, esTopLeft);
        ACanvas.DrawEdge(r, edSunkenOuter, esBottomRight);
        // The second sunken line is drawn one pixel inside the first.
        r = Inflate(r, -1, -1);
        ACanvas.DrawEdge(r, edSunkenOuter, esTopLeft | esMiddle);
        return;
    }
    ACanvas.DrawEdge(r, edRaisedOuter, esBottomRight);
    // Each inner edge is drawn one pixel inside the one before it, giving a two-pixel raised
    // bevel.
    r.Right -= 1;
    r.Bottom -= 1;
    ACanvas.DrawEdge(r, edRaisedInner, esTopLeft);
    r.Left += 1;
    r.Top += 1;
    ACanvas.DrawEdge(r, edRaisedInner, esBottomRight | esMiddle);
}

void TPNGButton::PaintFrame(TCanvas& ACanvas, TRect& ARect, bool APressed) const {
    if (fButtonStyle == TPNGButtonStyle::pbsDefault) {
        PaintDefaultFace(ACanvas, APressed);
        return;
    }
    // A disabled flat or frameless button gets neither border nor face.
    if (FButtonState != TPNGButtonState::pbsDisabled) PaintFlatFrame(ACanvas, ARect, APressed);
}

void TPNGButton::Paint(TCanvas& ACanvas) {
    ACanvas.SetFont(Font());
    // Pressed means down with the pointer still over the button; dragging off shows the hot look
    // instead.
    const bool pressed = FButtonState == TPNGButtonState::pbsDown && fMouseOverControl;
    const TImage& image = CurrentImage(pressed);
    TRect rect = ClientRect();
    // The caption is placed from the picture chosen above, before the frame is painted.
    const TCaptionPlace at = PlaceCaption(ACanvas, image, pressed);
    PaintFrame(ACanvas, rect, pressed);
    // The picture always goes at the top-left corner; only the caption follows the layout.
    if (!image.Empty()) ACanvas.DrawImage(image, 0, 0);
    if (!FIsShowCaption) return;
    // In other states the font's own colour from SetFont stays.
    if (FButtonState == TPNGButtonState::pbsDisabled)
        ACanvas.SetFontColor(clGrayText);
    else if (pressed)
        ACanvas.SetFontColor(clHighlightText);
    if (!FCaption.empty()) ACanvas.TextRect(rect, at.X, at.Y, FCaption);
}
