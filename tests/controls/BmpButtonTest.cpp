// TBmpButton: normal, hot and pressed bitmaps, the transparent colour, and the caption.
#include <gtest/gtest.h>

#include "BmpButton.h"
#include "RecordingCanvas.h"

namespace {

// Three opaque colours that differ only in the low byte, so the single pixel that Shown() reads
// tells which of the three bitmaps is on screen.
constexpr uint32_t NormalPx = 0xFF000011, HotPx = 0xFF000022, PressedPx = 0xFF000033;

struct TBmpBench {
    TRecordingWindow Window;
    TControlHost Host{Window};
    TBmpButton Btn;
    int Clicks = 0;
    TBmpBench() {
        // The host point 440,350 used by the tests below falls inside these bounds, at 8,6 in the
        // button's own coordinates.
        Btn.SetBounds(432, 344, 86, 26);
        Btn.SetBitmaps(TImage(86, 26, NormalPx), TImage(86, 26, HotPx), TImage(86, 26, PressedPx));
        Btn.OnClick = [this](TControl*) { ++Clicks; };
        Host.Add(&Btn);
    }
    // Returns the pixel as hex text so a failed comparison prints readable colours rather than
    // bare integers.
    std::string Shown() { return Hex(Btn.CurrentBitmap().Pixel(1, 1)); }
};

// The state sequence is: hover gives hot, a left press gives pressed, and moving away while held
// drops back to normal. Returning while still held shows pressed again. Releasing over the button
// shows hot and raises exactly one click.
TEST(BmpButton, BitmapFollowsPointerAndButton) {
    TBmpBench b;
    EXPECT_EQ(b.Shown(), Hex(NormalPx));
    b.Host.MouseMove(0, {440, 350});
    EXPECT_EQ(b.Shown(), Hex(HotPx));
    b.Host.MouseDown(TMouseButton::mbLeft, ssLeft, {440, 350}, false);
    EXPECT_EQ(b.Shown(), Hex(PressedPx));
    b.Host.MouseMove(ssLeft, {10, 10}); // held, pointer away
    EXPECT_EQ(b.Shown(), Hex(NormalPx));
    b.Host.MouseMove(ssLeft, {440, 350});
    EXPECT_EQ(b.Shown(), Hex(PressedPx));
    b.Host.MouseUp(TMouseButton::mbLeft, 0, {440, 350});
    EXPECT_EQ(b.Shown(), Hex(HotPx));
    EXPECT_EQ(b.Clicks, 1);
}

// Empty hot and pressed images are replaced by the normal one, so hovering and pressing keep
// showing NormalPx.
TEST(BmpButton, MissingHotAndPressedFallBackToNormal) {
    TBmpBench b;
    b.Btn.SetBitmaps(TImage(86, 26, NormalPx), TImage(), TImage());
    b.Host.MouseMove(0, {440, 350});
    b.Host.MouseDown(TMouseButton::mbLeft, ssLeft, {440, 350}, false);
    EXPECT_EQ(b.Shown(), Hex(NormalPx));
}

// A new button keys out pixels that exactly match olive, setting them to 0. The neighbouring value
// 0xFF808001 stays opaque. clNone turns the keying off and restores the original pixel.
TEST(BmpButton, TransparentColourIsNotPainted) {
    TImage img(2, 1, 0xFF808000); // olive
    img.SetPixel(1, 0, 0xFF808001);
    TBmpButton btn;
    btn.SetBitmaps(img, TImage(), TImage());
    EXPECT_EQ(btn.CurrentBitmap().Pixel(0, 0), 0u);
    EXPECT_EQ(btn.CurrentBitmap().Pixel(1, 0), 0xFF808001u);
    btn.SetTransparentColor(clNone);
    EXPECT_EQ(btn.CurrentBitmap().Pixel(0, 0), 0xFF808000u);
}

// The first paint op is the state bitmap at the origin, and the caption is drawn last, clipped to
// the whole 86x26 client. Pressing moves the text one pixel right and one down, from 34,6 to 35,7.
TEST(BmpButton, CaptionCentredAndNudgedWhilePressed) {
    TBmpBench b;
    TFont f{"微软雅黑", -12, 0, clWhite};
    b.Btn.SetFont(f);
    b.Btn.SetCaption("下一步");
    std::vector<std::string> ops = PaintOps(b.Btn);
    EXPECT_EQ(ops.front(), "image " + Hex(NormalPx) + " 86x26 at 0,0");
    EXPECT_EQ(ops.back(), "text 34,6 clip 0,0,86,26 '下一步'");
    b.Host.MouseMove(0, {440, 350});
    b.Host.MouseDown(TMouseButton::mbLeft, ssLeft, {440, 350}, false);
    EXPECT_EQ(PaintOps(b.Btn).back(), "text 35,7 clip 0,0,86,26 '下一步'");
}

} // namespace
