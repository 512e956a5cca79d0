// TProgressBar: a windowless progress bar. User-interface thread only.
#include "ProgressBar.h"

#include <algorithm>

void TProgressBar::SetPercent(int AValue) {
    // Out-of-range values are clamped before they are compared, so for example setting 150 while
    // at 100 repaints nothing.
    AValue = std::clamp(AValue, 0, 100);
    if (AValue == FPercent) return;
    FPercent = AValue;
    Invalidate();
}

void TProgressBar::SetBarColors(TColor AStart, TColor AEnd, TGradientDirection ADirection) {
    FBarStart = AStart;
    FBarEnd = AEnd;
    FDirection = ADirection;
    Invalidate();
}

void TProgressBar::SetBackColor(TColor AValue) {
    FBackColor = AValue;
    Invalidate();
}

int TProgressBar::BarWidth() const {
    // The multiplication is done in long long so a wide control cannot overflow. For example,
    // width 250 at 37% is 9250 / 100, cut down to 92.
    return static_cast<int>(static_cast<long long>(Width()) * FPercent / 100);
}

void TProgressBar::Paint(TCanvas& ACanvas) {
    if (FBackColor != clNone) ACanvas.FillRect(ClientRect(), FBackColor);
    const int w = BarWidth();
    if (w <= 0) return;
    const TRect bar{0, 0, w, Height()};
    // When both colours are equal, a plain fill is used instead of a gradient.
    if (FBarStart == FBarEnd)
        ACanvas.FillRect(bar, FBarStart);
    else
        ACanvas.GradientFill(bar, FBarStart, FBarEnd, FDirection);
}
