// TCheckBox: a windowless check box: a 13 by 13 tick box and a caption beside it, on a
// transparent background. A click anywhere on it toggles it. User-interface thread only.
#pragma once
#include <string>

#include "Control.h"

class TCheckBox : public TControl {
public:
    TCheckBox() = default;

    void SetCaption(const std::string& AValue);
    const std::string& Caption() const { return FCaption; }
    // Changing the state repaints and raises OnClick, whether the user or the program
    // changed it.
    void SetChecked(bool AValue);
    bool Checked() const { return FChecked; }
    // The face of the tick box; the box's frame takes the caption's colour.
    void SetColor(TColor AValue);
    TColor Color() const { return FColor; }
    // Colour of the tick mark.
    void SetCheckColor(TColor AValue);
    TColor CheckColor() const { return FCheckColor; }
    void SetWordWrap(bool AValue);
    bool WordWrap() const { return FWordWrap; }

    static constexpr int BoxSize = 13;
    // The tick box inside the control.
    TRect BoxRect() const;

    void Paint(TCanvas& ACanvas) override;
    void Click() override;

private:
    void PaintMark(TCanvas& ACanvas, const TRect& ABox) const;

    std::string FCaption;
    bool FChecked = false;
    TColor FColor = clWindow;
    TColor FCheckColor = clWindowText;
    bool FWordWrap = false;
};
