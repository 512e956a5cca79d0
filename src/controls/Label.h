// TLabel and TURLLabel: windowless text. A label sizes itself to its text (unless AutoSize
// is off) and is transparent unless given a colour; a link label shows the hand cursor and
// underlines its text while the pointer is over it. User-interface thread only.
#pragma once
#include <string>

#include "Control.h"

class TLabel : public TControl {
public:
    TLabel();

    void SetCaption(const std::string& AValue);
    const std::string& Caption() const { return FCaption; }
    // Fit the width and height to the caption (with word wrap: only the height).
    void SetAutoSize(bool AValue);
    bool AutoSize() const { return FAutoSize; }
    void SetWordWrap(bool AValue);
    bool WordWrap() const { return FWordWrap; }
    // Background; clNone (the default) leaves what is below visible.
    void SetColor(TColor AValue);
    TColor Color() const { return FColor; }

    void Paint(TCanvas& ACanvas) override;

protected:
    void AdjustSize() override;
    // The font the text is written in (a link adds its underline).
    virtual TFont PaintFont() const { return Font(); }

private:
    std::string FCaption;
    bool FAutoSize = true;
    bool FWordWrap = false;
    TColor FColor = clNone;
};

class TURLLabel : public TLabel {
public:
    TURLLabel();

    void MouseEnter() override;
    void MouseLeave() override;
    bool Hot() const { return FHot; }

protected:
    TFont PaintFont() const override;

private:
    bool FHot = false;
};
