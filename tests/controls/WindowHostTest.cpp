// TWindowHost: window messages reach the controls, exceptions from their events never
// leave the window procedure, and one paint pass draws background and controls.
#include <gtest/gtest.h>

#include <stdexcept>

#include "FormShape.h"
#include "GdiTestUtil.h"
#include "WindowHost.h"
#include "pngextra.h"

namespace {

LPARAM At(int X, int Y) { return MAKELPARAM(X, Y); }

class WindowHostTest : public ::testing::Test {
protected:
    TWindowHost Host;
    TFormShape Back;
    TPNGButton Btn;
    int Clicks = 0;
    void SetUp() override {
        Back.SetBounds(0, 0, 60, 40);
        Back.SetPicture(TImage(60, 40, 0xFF0000FF)); // blue
        Btn.SetBounds(10, 10, 20, 10);
        Btn.SetButtonStyle(TPNGButtonStyle::pbsNoFrame);
        Btn.IsDrawBorderOnMouseOver = Btn.IsDrawFaceOnMouseOver = Btn.IsDrawBorderOnPush = false;
        Btn.AssignImages(TImage(20, 10, 0xFFFF0000), TImage(20, 10, 0xFF00FF00), TImage(20, 10, 0xFFFFFF00), TImage());
        Btn.OnClick = [this](TControl*) { ++Clicks; };
        Host.Controls().Add(&Back);
        Host.Controls().Add(&Btn);
    }
    bool Send(UINT AMsg, WPARAM AWParam, LPARAM ALParam, LRESULT* AResult = nullptr) {
        LRESULT r = -1;
        const bool handled = Host.HandleMessage(AMsg, AWParam, ALParam, r);
        if (AResult) *AResult = r;
        return handled;
    }
};

TEST_F(WindowHostTest, MouseMessagesMakeAClick) {
    EXPECT_TRUE(Send(WM_MOUSEMOVE, 0, At(15, 15)));
    EXPECT_TRUE(Btn.MouseOverControl());
    EXPECT_TRUE(Send(WM_LBUTTONDOWN, MK_LBUTTON, At(15, 15)));
    EXPECT_EQ(Btn.ButtonState(), TPNGButtonState::pbsDown);
    EXPECT_TRUE(Send(WM_LBUTTONUP, 0, At(16, 15)));
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(Btn.ButtonState(), TPNGButtonState::pbsNormal);
}

TEST_F(WindowHostTest, CaptureTakenByAnotherWindowReleasesTheButton) {
    Send(WM_MOUSEMOVE, 0, At(15, 15));
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(15, 15));
    Send(WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(::GetDesktopWindow()));
    EXPECT_EQ(Btn.ButtonState(), TPNGButtonState::pbsNormal);
    Send(WM_LBUTTONUP, 0, At(15, 15));
    EXPECT_EQ(Clicks, 0);
}

TEST_F(WindowHostTest, MouseLeavingTheWindowLeavesTheButton) {
    Send(WM_MOUSEMOVE, 0, At(15, 15));
    Send(WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(Btn.MouseOverControl());
}

TEST_F(WindowHostTest, OtherMessagesAreLeftToTheWindow) {
    LRESULT r = 0;
    EXPECT_TRUE(Send(WM_ERASEBKGND, 0, 0, &r));
    EXPECT_EQ(r, 1);
    EXPECT_FALSE(Send(WM_KEYDOWN, VK_SPACE, 0));
    EXPECT_FALSE(Send(WM_SETCURSOR, 0, MAKELPARAM(HTCAPTION, WM_MOUSEMOVE)));
}

TEST_F(WindowHostTest, ExceptionFromAnEventGoesToOnException) {
    std::string seen;
    Host.OnException = [&](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            seen = ex.what();
        }
    };
    Btn.OnClick = [](TControl*) { throw std::runtime_error("cannot write the payload"); };
    Send(WM_LBUTTONDOWN, MK_LBUTTON, At(15, 15));
    LRESULT r = -1;
    EXPECT_TRUE(Send(WM_LBUTTONUP, 0, At(15, 15), &r));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(seen, "cannot write the payload");
}

TEST_F(WindowHostTest, OnePaintPassDrawsBackgroundAndControls) {
    Host.Controls().SetColor(clWhite);
    TDib dib(80, 50);
    ::BitBlt(dib.DC(), 0, 0, 80, 50, nullptr, 0, 0, BLACKNESS);
    Host.PaintTo(dib.DC(), TRect{0, 0, 80, 50});
    EXPECT_EQ(dib.At(5, 5), clBlue);      // the background picture
    EXPECT_EQ(dib.At(15, 15), 0x0000FFu); // the button's normal picture (red)
    EXPECT_EQ(dib.At(70, 45), clWhite);   // the host's colour where no control is
    Send(WM_MOUSEMOVE, 0, At(15, 15));
    Host.PaintTo(dib.DC(), TRect{10, 10, 30, 20});
    EXPECT_EQ(dib.At(15, 15), 0x00FFFFu); // mouse-over picture (yellow)
    EXPECT_EQ(dib.At(5, 5), clBlue);
}

TEST_F(WindowHostTest, PaintOfAPartLeavesTheRestAlone) {
    TDib dib(80, 50);
    ::BitBlt(dib.DC(), 0, 0, 80, 50, nullptr, 0, 0, BLACKNESS);
    Host.PaintTo(dib.DC(), TRect{0, 0, 5, 5});
    EXPECT_EQ(dib.At(2, 2), clBlue);
    EXPECT_EQ(dib.At(15, 15), 0u);
}

} // namespace
