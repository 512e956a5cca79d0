// TCheckBox: toggling by click, OnClick on every change, and the box drawn in its colours.
#include <gtest/gtest.h>

#include "CheckBox.h"
#include "RecordingCanvas.h"

namespace {

// Both points lie inside the 163x15 bounds: one is on the box near the left edge and one is far
// out on the caption. Each click toggles the state, starting from checked. The handler reads
// Checked() after the change, so it records false, then true.
TEST(CheckBox, ClickAnywhereTogglesAndRaisesOnClick) {
    TRecordingWindow window;
    TControlHost host(window);
    TCheckBox box;
    box.SetBounds(171, 336, 163, 15);
    box.SetChecked(true);
    host.Add(&box);
    std::vector<bool> seen;
    box.OnClick = [&](TControl*) { seen.push_back(box.Checked()); };
    for (TPoint p : {TPoint{172, 340}, TPoint{300, 345}}) {
        host.MouseDown(TMouseButton::mbLeft, ssLeft, p, false);
        host.MouseUp(TMouseButton::mbLeft, 0, p);
    }
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

// SetChecked raises OnClick just as a click does, but only when the value actually changes.
// Setting false on an unchecked box and setting true twice raise one event in total.
TEST(CheckBox, SettingTheStateRaisesOnClickOnlyOnChange) {
    TCheckBox box;
    int clicks = 0;
    box.OnClick = [&](TControl*) { ++clicks; };
    box.SetChecked(false);
    EXPECT_EQ(clicks, 0);
    box.SetChecked(true);
    box.SetChecked(true);
    EXPECT_EQ(clicks, 1);
}

// The colours are BGR integers: 16110524 is 0xF5D3BC and 12375029 is 0xBCD3F5. So the frame uses
// the font colour and the face uses the control colour. The box is 13x13 and sits one pixel down,
// the face is inset by one pixel, and the caption starts at x 17. When checked, seven
// one-pixel-wide fills are inserted before the caption, so ops[3] becomes the first tick column.
TEST(CheckBox, PaintsFrameInFontColourFaceInColourAndTickWhenChecked) {
    TCheckBox box;
    box.SetBounds(42, 156, 115, 15);
    box.SetCaption("创建桌面快捷方式");
    TFont f;
    f.Color = 16110524;
    box.SetFont(f);
    box.SetColor(12375029);
    auto ops = PaintOps(box);
    ASSERT_EQ(ops.size(), 4u);
    EXPECT_EQ(ops[1], "frame 0,1,13,14 F5D3BC F5D3BC");
    EXPECT_EQ(ops[2], "fill 1,2,12,13 BCD3F5");
    EXPECT_EQ(ops[3], "textbox 17,1,115,15 '创建桌面快捷方式'");
    box.SetChecked(true);
    ops = PaintOps(box);
    EXPECT_EQ(ops.size(), 4u + 7u); // seven columns of the tick
    EXPECT_EQ(ops[3], "fill 3,6,4,9 FF000008");
}

// The caption gets 60 - 17 = 43 pixels of width. A wrapped caption is placed at y 0 instead of the
// y 1 used for a single line.
TEST(CheckBox, WrappedCaptionStartsAtTheTop) {
    TCheckBox box;
    box.SetBounds(0, 0, 60, 15);
    box.SetWordWrap(true);
    box.SetCaption("我已阅读并同意星幕安装"); // 66 pixels in 43: two lines
    EXPECT_EQ(PaintOps(box).back(), "textbox 17,0,60,15 wrap '我已阅读并同意星幕安装'");
}

// When disabled, the second-to-last op switches the font colour just before the caption is drawn.
TEST(CheckBox, DisabledCaptionIsGray) {
    TCheckBox box;
    box.SetBounds(0, 0, 100, 15);
    box.SetCaption("x");
    box.SetEnabled(false);
    const auto ops = PaintOps(box);
    EXPECT_EQ(ops[ops.size() - 2], "fontcolor FF000011");
}

} // namespace
