// TProgressBar: a windowless progress bar without border, interior offset or percentage
// text: a background and a bar whose width is the percentage of the control's width.
// User-interface thread only.
#pragma once
#include "Control.h"

class TProgressBar : public TControl {
public:
    TProgressBar() = default;

    // Values below 0 show as 0 and values above 100 as 100.
    void SetPercent(int AValue);
    int Percent() const { return FPercent; }
    // Bar: a gradient from the start to the end colour (one colour when they are equal).
    void SetBarColors(TColor AStart, TColor AEnd, TGradientDirection ADirection);
    // Background under the bar; clNone leaves what is below visible.
    void SetBackColor(TColor AValue);
    TColor BackColor() const { return FBackColor; }
    // Width of the bar for the current percentage.
    int BarWidth() const;

    void Paint(TCanvas& ACanvas) override;

private:
    int FPercent = 0;
    TColor FBarStart = RGBColor(0, 120, 215);
    TColor FBarEnd = RGBColor(0, 120, 215);
    TGradientDirection FDirection = TGradientDirection::gdVertical;
    TColor FBackColor = clWindow;
};
