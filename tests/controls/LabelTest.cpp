// TLabel and TURLLabel: size fitted to the text, repaint of the old and new text, and the
// link's hand cursor and underline.
#include <gtest/gtest.h>

#include "Label.h"
#include "RecordingCanvas.h"

namespace {

TEST(Label, FitsItsSizeToTheCaptionOnceInAHost) {
    TRecordingWindow window;
    TControlHost host(window);
    TLabel lbl;
    lbl.SetBounds(146, 325, 48, 13);
    lbl.SetCaption("正在安装");
    EXPECT_EQ(lbl.Width(), 48); // no host, nothing to measure with
    host.Add(&lbl);
    EXPECT_EQ(lbl.BoundsRect(), Bounds(146, 325, 24, 13));
    window.Invalidated.clear();
    lbl.SetCaption("复制文件到 C:\\Qelo\\xingmu\\a.dll");
    EXPECT_EQ(lbl.Width(), 6 * 26);
    ASSERT_FALSE(window.Invalidated.empty());
    EXPECT_EQ(window.Invalidated.front(), Bounds(146, 325, 24, 13)); // the old text goes
    EXPECT_EQ(window.Invalidated.back(), Bounds(146, 325, 156, 13)); // the new one comes
}

TEST(Label, WithoutAutoSizeKeepsItsBoundsAndWrapsInside) {
    TRecordingWindow window;
    TControlHost host(window);
    TLabel lbl;
    lbl.SetAutoSize(false);
    lbl.SetWordWrap(true);
    lbl.SetBounds(0, 0, 30, 40);
    host.Add(&lbl);
    lbl.SetCaption("abcdefghij");
    EXPECT_EQ(lbl.BoundsRect(), Bounds(0, 0, 30, 40));
    EXPECT_EQ(PaintOps(lbl).back(), "textbox 0,0,30,40 wrap 'abcdefghij'");
}

TEST(Label, WordWrapAutoSizeGrowsOnlyTheHeight) {
    TRecordingWindow window;
    TControlHost host(window);
    TLabel lbl;
    lbl.SetBounds(0, 0, 30, 13);
    lbl.SetWordWrap(true);
    host.Add(&lbl);
    lbl.SetCaption("abcdefghij"); // 60 pixels in 30: two lines
    EXPECT_EQ(lbl.BoundsRect(), Bounds(0, 0, 30, 26));
}

TEST(Label, PaintsFontTextAndOptionalBackground) {
    TLabel lbl;
    TFont f{"微软雅黑", -13, static_cast<uint8_t>(TFontStyle::Bold), clWhite};
    lbl.SetFont(f);
    lbl.SetBounds(42, 64, 78, 19);
    lbl.SetCaption("程序安装目录");
    EXPECT_EQ(PaintOps(lbl), (std::vector<std::string>{"font 微软雅黑 -13 style 1 color FFFFFF",
                                                        "textbox 0,0,78,19 '程序安装目录'"}));
    lbl.SetColor(0x010203);
    EXPECT_EQ(PaintOps(lbl).front(), "fill 0,0,78,19 10203");
}

TEST(URLLabel, HandCursorBlueTextUnderlinedWhileHot) {
    TRecordingWindow window;
    TControlHost host(window);
    TURLLabel link;
    link.SetBounds(340, 337, 48, 13);
    link.SetCaption("许可协议");
    host.Add(&link);
    EXPECT_EQ(link.Cursor(), TCursor::crHandPoint);
    EXPECT_EQ(host.CursorAt({345, 340}), TCursor::crHandPoint);
    EXPECT_EQ(PaintOps(link).front(), "font Tahoma -11 style 0 color FF0000");
    host.MouseMove(0, {345, 340});
    EXPECT_EQ(PaintOps(link).front(), "font Tahoma -11 style 4 color FF0000");
    host.MouseMove(0, {10, 10});
    EXPECT_EQ(PaintOps(link).front(), "font Tahoma -11 style 0 color FF0000");
    int clicks = 0;
    link.OnClick = [&](TControl*) { ++clicks; };
    host.MouseDown(TMouseButton::mbLeft, ssLeft, {345, 340}, false);
    host.MouseUp(TMouseButton::mbLeft, 0, {345, 340});
    EXPECT_EQ(clicks, 1);
}

} // namespace
