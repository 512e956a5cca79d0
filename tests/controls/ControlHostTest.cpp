// TControlHost: which control gets each mouse message, the held (captured) control, hover
// tracking, painting order and clipping, invalidation; without a window.
#include <gtest/gtest.h>

#include <memory>

#include "ControlHost.h"
#include "Label.h"
#include "RecordingCanvas.h"
#include "pngextra.h"

namespace {

// Records every message it gets, with its coordinates.
class TProbe : public TControl {
public:
    // Each log entry is the probe's name followed by the message. Coordinates are the
    // control-local ones the host passes in.
    explicit TProbe(std::string AName, std::vector<std::string>* ALog) : FName(std::move(AName)), FLog(ALog) {}
    // Fills with 0x123 so that the painting test can find each probe's output in the canvas log.
    void Paint(TCanvas& ACanvas) override { ACanvas.FillRect(ClientRect(), 0x123); }
    void MouseDown(TMouseButton B, TShiftState S, int X, int Y) override {
        // The entry is tagged L or R for the button, plus 2 when the shift state carries ssDouble,
        // the flag for a double-click press.
        Log("down" + std::string(B == TMouseButton::mbLeft ? "L" : "R") + ((S & ssDouble) ? "2" : "") + At(X, Y));
    }
    void MouseUp(TMouseButton B, TShiftState, int X, int Y) override {
        Log("up" + std::string(B == TMouseButton::mbLeft ? "L" : "R") + At(X, Y));
    }
    void MouseMove(TShiftState, int X, int Y) override { Log("move" + At(X, Y)); }
    // Logs the call and then keeps the base behaviour, so OnClick handlers still run.
    void Click() override { Log("click"); TControl::Click(); }
    void DblClick() override { Log("dblclick"); }
    void MouseEnter() override { Log("enter"); }
    void MouseLeave() override { Log("leave"); }

private:
    static std::string At(int X, int Y) { return " " + std::to_string(X) + "," + std::to_string(Y); }
    void Log(const std::string& S) { FLog->push_back(FName + " " + S); }
    std::string FName;
    std::vector<std::string>* FLog;
};

// Back spans 0,0 to 200,100. Btn is added after it, so it is on top wherever the two overlap. The
// log is cleared after setup so each test sees only its own messages.
class ControlHostTest : public ::testing::Test {
protected:
    std::vector<std::string> Log;
    TRecordingWindow Window;
    TControlHost Host{Window};
    TProbe Back{"back", &Log}; // 0,0 200x100
    TProbe Btn{"btn", &Log};   // 50,40 30x20, on top
    void SetUp() override {
        Back.SetBounds(0, 0, 200, 100);
        Btn.SetBounds(50, 40, 30, 20);
        Host.Add(&Back);
        Host.Add(&Btn);
        Log.clear();
    }
    using V = std::vector<std::string>;
};

// The point 60,45 maps to Btn-local 10,5 (60-50, 45-40). Enter comes before the first move. The
// click is logged before the up message, so it is raised during the release, ahead of MouseUp.
TEST_F(ControlHostTest, TopmostControlGetsTheMessages) {
    Host.MouseMove(0, {60, 45});
    Host.MouseDown(TMouseButton::mbLeft, ssLeft, {60, 45}, false);
    Host.MouseUp(TMouseButton::mbLeft, 0, {61, 46});
    EXPECT_EQ(Log, (V{"btn enter", "btn move 10,5", "btn downL 10,5", "btn click", "btn upL 11,6"}));
}

// A disabled control still takes hover, so it gets enter. Move and press go to the enabled control
// below it, in that control's coordinates. With its second argument set to true, ControlAt also
// counts disabled controls.
TEST_F(ControlHostTest, DisabledControlIsSkippedForMessagesButEntered) {
    Btn.SetEnabled(false);
    Host.MouseMove(0, {60, 45});
    Host.MouseDown(TMouseButton::mbLeft, ssLeft, {60, 45}, false);
    EXPECT_EQ(Log, (V{"btn enter", "back move 60,45", "back downL 60,45"}));
    EXPECT_EQ(Host.ControlAt({60, 45}, false), &Back);
    EXPECT_EQ(Host.ControlAt({60, 45}, true), &Btn);
}

// After a left press the window holds the mouse. Moving to 150,90 switches hover to Back, but the
// move and release still go to Btn, at local 100,50. Because the release is outside Btn, no click
// is raised, and the capture is released.
TEST_F(ControlHostTest, HeldControlKeepsTheMouseAndReleaseOutsideGivesNoClick) {
    Host.MouseMove(0, {60, 45});
    Host.MouseDown(TMouseButton::mbLeft, ssLeft, {60, 45}, false);
    EXPECT_TRUE(Window.Captured);
    Log.clear();
    Host.MouseMove(ssLeft, {150, 90});
    Host.MouseUp(TMouseButton::mbLeft, 0, {150, 90});
    EXPECT_EQ(Log, (V{"btn leave", "back enter", "btn move 100,50", "btn upL 100,50"}));
    EXPECT_FALSE(Window.Captured);
}

// The right button neither captures the mouse nor produces a click. Only down and up reach the
// control.
TEST_F(ControlHostTest, RightButtonDoesNotHoldTheMouseOrClick) {
    Host.MouseDown(TMouseButton::mbRight, ssRight, {60, 45}, false);
    Host.MouseUp(TMouseButton::mbRight, 0, {60, 45});
    EXPECT_FALSE(Window.Captured);
    EXPECT_EQ(Log, (V{"btn enter", "btn downR 10,5", "btn upR 10,5"}));
}

// The second press carries the double flag. The host logs dblclick before that press and does not
// raise a click on its release.
TEST_F(ControlHostTest, DoubleClickRaisesDblClickThenPressWithoutSecondClick) {
    Host.MouseDown(TMouseButton::mbLeft, ssLeft, {60, 45}, false);
    Host.MouseUp(TMouseButton::mbLeft, 0, {60, 45});
    Host.MouseDown(TMouseButton::mbLeft, ssLeft, {60, 45}, true);
    Host.MouseUp(TMouseButton::mbLeft, 0, {60, 45});
    EXPECT_EQ(Log, (V{"btn enter", "btn downL 10,5", "btn click", "btn upL 10,5", "btn dblclick", "btn downL2 10,5",
                      "btn upL 10,5"}));
}

// Losing capture returns the pressed button to normal and clears the held control. A release that
// arrives later therefore gives no click.
TEST_F(ControlHostTest, LosingTheMouseReleasesTheHeldControlWithoutClick) {
    TPNGButton b;
    b.SetBounds(100, 10, 40, 20);
    int clicks = 0;
    b.OnClick = [&](TControl*) { ++clicks; };
    Host.Add(&b);
    Host.MouseMove(0, {110, 15});
    Host.MouseDown(TMouseButton::mbLeft, ssLeft, {110, 15}, false);
    EXPECT_EQ(b.ButtonState(), TPNGButtonState::pbsDown);
    Host.CaptureLost();
    EXPECT_EQ(b.ButtonState(), TPNGButtonState::pbsNormal);
    EXPECT_EQ(Host.CaptureControl(), nullptr);
    Host.MouseUp(TMouseButton::mbLeft, 0, {110, 15});
    EXPECT_EQ(clicks, 0);
}

// Leaving the window sends leave to the hovered control. While the button is held, MouseControl
// stays on Btn.
TEST_F(ControlHostTest, PointerLeavingTheWindowLeavesTheControlUnlessHeld) {
    Host.MouseMove(0, {60, 45});
    Host.MouseLeftWindow();
    EXPECT_EQ(Log, (V{"btn enter", "btn move 10,5", "btn leave"}));
    Log.clear();
    Host.MouseMove(0, {60, 45});
    Host.MouseDown(TMouseButton::mbLeft, ssLeft, {60, 45}, false);
    Host.MouseLeftWindow();
    EXPECT_EQ(Host.MouseControl(), &Btn);
}

// Hiding the hovered control sends leave at once. ControlAt skips the hidden control even when
// disabled controls are included.
TEST_F(ControlHostTest, HidingTheHoveredControlLeavesItAndHidesItFromTheMouse) {
    Host.MouseMove(0, {60, 45});
    Btn.SetVisible(false);
    EXPECT_EQ(Log, (V{"btn enter", "btn move 10,5", "btn leave"}));
    EXPECT_EQ(Host.ControlAt({60, 45}, true), &Back);
}

// The click handler hides the button in the middle of the release. The host still finishes the
// release: the button is back to normal, no longer hovered, and capture is freed.
TEST_F(ControlHostTest, ClickHandlerHidingTheButtonStillReleasesIt) {
    TPNGButton b;
    b.SetBounds(100, 10, 40, 20);
    b.OnClick = [&](TControl* c) { c->SetVisible(false); };
    Host.Add(&b);
    Host.MouseMove(0, {110, 15});
    Host.MouseDown(TMouseButton::mbLeft, ssLeft, {110, 15}, false);
    Host.MouseUp(TMouseButton::mbLeft, 0, {110, 15});
    EXPECT_EQ(b.ButtonState(), TPNGButtonState::pbsNormal);
    EXPECT_FALSE(b.MouseOverControl());
    EXPECT_FALSE(Window.Captured);
}

// Destroying a control removes it from the host. The control count returns to 2, and both the
// hover and capture pointers are cleared, so the later MouseUp touches no freed object.
TEST_F(ControlHostTest, DestroyedControlLeavesTheHost) {
    {
        auto tmp = std::make_unique<TProbe>("tmp", &Log);
        tmp->SetBounds(0, 0, 10, 10);
        Host.Add(tmp.get());
        Host.MouseMove(0, {5, 5});
        Host.MouseDown(TMouseButton::mbLeft, ssLeft, {5, 5}, false);
    }
    EXPECT_EQ(Host.Controls().size(), 2u);
    EXPECT_EQ(Host.MouseControl(), nullptr);
    EXPECT_EQ(Host.CaptureControl(), nullptr);
    Host.MouseUp(TMouseButton::mbLeft, 0, {5, 5}); // nothing left to crash on
}

// The expected sequence starts with the background: the viewport at the origin clipped to the
// paint rect, then a fill in 0x456. Back follows with the same clip. Btn is moved to 50,40 and
// clipped to its bounds 50,40,80,60 intersected with the rect, which gives 50,40,70,50. The hidden
// probe is never painted.
TEST_F(ControlHostTest, PaintsBackgroundThenEveryMeetingControlInOrderClipped) {
    TProbe hidden{"hidden", &Log};
    hidden.SetBounds(0, 0, 10, 10);
    hidden.SetVisible(false);
    Host.Add(&hidden);
    Host.SetColor(0x456);
    TRecordingCanvas canvas;
    canvas.RecordViewport = true;
    Host.Paint(canvas, TRect{40, 30, 70, 50});
    EXPECT_EQ(canvas.Ops, (V{"viewport 0,0 clip 40,30,70,50", "fill 40,30,70,50 456", "viewport 0,0 clip 40,30,70,50",
                             "fill 0,0,200,100 123", "viewport 50,40 clip 50,40,70,50", "fill 0,0,30,20 123"}));
    canvas.Ops.clear();
    // The rect 150,0,160,10 meets only Back: two ops for the background and two for Back.
    Host.Paint(canvas, TRect{150, 0, 160, 10}); // only the background picture meets it
    EXPECT_EQ(canvas.Ops.size(), 4u);
}

// A move invalidates the old bounds first and then the new ones. Hiding invalidates once, and
// Invalidate on a hidden control adds nothing more.
TEST_F(ControlHostTest, InvalidationCoversOldAndNewPlaces) {
    Window.Invalidated.clear();
    Btn.SetBounds(60, 40, 30, 20);
    EXPECT_EQ(Window.Invalidated, (std::vector<TRect>{Bounds(50, 40, 30, 20), Bounds(60, 40, 30, 20)}));
    Window.Invalidated.clear();
    Btn.SetVisible(false);
    Btn.Invalidate();
    EXPECT_EQ(Window.Invalidated, (std::vector<TRect>{Bounds(60, 40, 30, 20)})); // hiding only
}

// The cursor comes from the enabled control under the point. The link reports a hand, and Btn or a
// disabled link gives the default.
TEST_F(ControlHostTest, CursorOfTheEnabledControlUnderThePointer) {
    TURLLabel link;
    link.SetBounds(100, 70, 40, 13);
    link.SetAutoSize(false);
    Host.Add(&link);
    EXPECT_EQ(Host.CursorAt({105, 75}), TCursor::crHandPoint);
    EXPECT_EQ(Host.CursorAt({60, 45}), TCursor::crDefault);
    link.SetEnabled(false);
    EXPECT_EQ(Host.CursorAt({105, 75}), TCursor::crDefault);
}

} // namespace
