// TPNGButton: the image push button. A windowless control that shows one of four pictures
// (normal, pressed, mouse-over, disabled) chosen from its state, can paint a face and a
// one-pixel border while hot or pressed, and can write a caption placed relative to the
// picture. Transparent pixels of the pictures let the host's background show through.
// User-interface thread only.
#pragma once
#include <string>

#include "Control.h"

enum class TPNGButtonLayout { pbsImageAbove, pbsImageBellow, pbsImageLeft, pbsImageRight, pbsImageGround };
enum class TPNGButtonStyle { pbsDefault, pbsFlat, pbsNoFrame };
enum class TPNGButtonState { pbsNormal, pbsDown, pbsDisabled };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

class TPNGButton : public TControl {
public:
    TPNGButton();

    // Where the caption goes and how it is written; each setter repaints.
    void SetButtonLayout(TPNGButtonLayout AValue);
    TPNGButtonLayout ButtonLayout() const { return FButtonLayout; }
    void SetButtonStyle(TPNGButtonStyle AValue);
    TPNGButtonStyle ButtonStyle() const { return fButtonStyle; }
    void SetCaption(const std::string& AValue);
    const std::string& Caption() const { return FCaption; }
    void SetCaptionAlign(TAlignment AValue);
    TAlignment CaptionAlign() const { return FCaptionAlign; }
    void SetIsShowCaption(bool AValue);
    bool IsShowCaption() const { return FIsShowCaption; }

    // The pictures. SetImageNormal also makes ImageDisabled a faded copy of it; the other
    // setters store exactly what they get. Each repaints.
    void SetImageNormal(const TImage& AImage);
    void SetImageDown(const TImage& AImage);
    void SetImageOver(const TImage& AImage);
    void SetImageDisabled(const TImage& AImage);
    // Stores all four pictures as given, as when they come with a stored window layout:
    // the disabled picture is not derived from the normal one.
    void AssignImages(const TImage& ANormal, const TImage& ADown, const TImage& AOver, const TImage& ADisabled);
    const TImage& ImageNormal() const { return fImageNormal; }
    const TImage& ImageDown() const { return FImageDown; }
    const TImage& ImageOver() const { return fImageOver; }
    const TImage& ImageDisabled() const { return fImageDisabled; }

    // Faces and borders (used by the flat and frameless styles).
    bool IsDrawGradientColorFace = false;
    TGradientDirection DrawGradientColorDireciton = TGradientDirection::gdVertical;
    bool IsDrawFaceOnMouseOver = true;
    TColor DrawOverFaceStartColor = 16711680;
    TColor DrawOverFaceEndColor = 16777215;
    bool IsDrawBorderOnMouseOver = true;
    bool IsDrawBorderOnPush = true;
    bool IsDrawFaceOnPush = false;
    TColor DrawPushFaceStartColor = 255;
    TColor DrawPushFaceEndColor = 16777215;
    // These four repaint when they change.
    void SetDrawUniqueFaceColorOnMouseOver(TColor AValue);
    TColor DrawUniqueFaceColorOnMouseOver() const { return FDrawFaceOnMouseOver; }
    void SetDrawUniqueFaceColorOnPush(TColor AValue);
    TColor DrawUniqueFaceColorOnPush() const { return FDrawFaceOnPush; }
    void SetDrawBorderOnMouseOver(TColor AValue);
    TColor DrawBorderOnMouseOver() const { return FDrawBorderOnMouseOver; }
    void SetDrawBorderOnPush(TColor AValue);
    TColor DrawBorderOnPush() const { return FDrawBorderOnPush; }

    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseExit;

    TPNGButtonState ButtonState() const { return FButtonState; }
    bool MouseOverControl() const { return fMouseOverControl; }

    void Paint(TCanvas& ACanvas) override;
    void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
    void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
    void MouseMove(TShiftState AShift, int X, int Y) override;
    void Click() override;
    void MouseEnter() override;
    void MouseLeave() override;

protected:
    void EnabledChanged() override;

private:
    struct TCaptionPlace {
        int X = 0;
        int Y = 0;
    };
    void SetButtonState(TPNGButtonState AValue);
    const TImage& CurrentImage(bool APressed) const;
    TCaptionPlace PlaceCaption(TCanvas& ACanvas, const TImage& AImage, bool APressed) const;
    void PaintFrame(TCanvas& ACanvas, TRect& ARect, bool APressed) const;
    void PaintFlatFrame(TCanvas& ACanvas, TRect& ARect, bool APressed) const;
    void PaintDefaultFace(TCanvas& ACanvas, bool APressed) const;

    TAlignment FCaptionAlign = TAlignment::taCenter;
    TColor FDrawFaceOnMouseOver = 16761035;
    TColor FDrawBorderOnMouseOver = 16711680;
    TColor FDrawBorderOnPush = 65535;
    TColor FDrawFaceOnPush = 14822282;
    bool FIsShowCaption = true;
    TPNGButtonStyle fButtonStyle = TPNGButtonStyle::pbsDefault;
    bool fMouseOverControl = false;
    std::string FCaption;
    TPNGButtonLayout FButtonLayout = TPNGButtonLayout::pbsImageAbove;
    TPNGButtonState FButtonState = TPNGButtonState::pbsNormal;
    TImage FImageDown;
    TImage fImageNormal;
    TImage fImageDisabled;
    TImage fImageOver;
};
