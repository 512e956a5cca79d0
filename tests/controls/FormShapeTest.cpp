// TFormShape: the page background draws its picture from the corner or stretched, drags the
// window on any press, and reports double clicks.
#include <gtest/gtest.h>

#include "FormShape.h"
#include "RecordingCanvas.h"

namespace {

struct TShapeBench {
    TRecordingWindow Window;
    TControlHost Host{Window};
    TFormShape Shape;
    TShapeBench() {
        Shape.SetBounds(0, 0, 548, 428);
        Shape.SetPicture(TImage(547, 451, 0xFF0000AA));
        Host.Add(&Shape);
    }
};

TEST(FormShape, DrawsThePictureFromTheTopLeftCorner) {
    TShapeBench b;
    EXPECT_EQ(PaintOps(b.Shape), (std::vector<std::string>{"image FF0000AA 547x451 at 0,0"}));
}

TEST(FormShape, StretchedPictureFillsTheControl) {
    TShapeBench b;
    b.Shape.SetStretch(true);
    EXPECT_EQ(PaintOps(b.Shape), (std::vector<std::string>{"stretch FF0000AA to 0,0,548,428"}));
}

TEST(FormShape, ColourOnlyWhereThePictureDoesNotReach) {
    TShapeBench b;
    b.Shape.SetColor(0x332211);
    // 547 columns do not cover 548: the colour goes under the picture.
    EXPECT_EQ(PaintOps(b.Shape), (std::vector<std::string>{"fill 0,0,548,428 332211", "image FF0000AA 547x451 at 0,0"}));
    b.Shape.SetPicture(TImage(548, 428, 0xFF0000AA));
    EXPECT_EQ(PaintOps(b.Shape), (std::vector<std::string>{"image FF0000AA 548x428 at 0,0"}));
}

TEST(FormShape, AnyButtonPressDragsTheWindow) {
    for (TMouseButton button : {TMouseButton::mbLeft, TMouseButton::mbRight, TMouseButton::mbMiddle}) {
        TShapeBench b;
        int presses = 0;
        b.Shape.OnMouseDown = [&](TControl*, TMouseButton, TShiftState, int, int) { ++presses; };
        b.Host.MouseDown(button, 0, {300, 200}, false);
        EXPECT_EQ(presses, 1);
        EXPECT_EQ(b.Window.Drags, 1);
        EXPECT_FALSE(b.Window.Captured);
        EXPECT_EQ(b.Host.CaptureControl(), nullptr);
    }
}

TEST(FormShape, DoubleClickRaisesOnDblClick) {
    TShapeBench b;
    int dbl = 0;
    int clicks = 0;
    b.Shape.OnDblClick = [&](TControl*) { ++dbl; };
    b.Shape.OnClick = [&](TControl*) { ++clicks; };
    b.Host.MouseDown(TMouseButton::mbLeft, ssLeft, {10, 10}, false);
    b.Host.MouseUp(TMouseButton::mbLeft, 0, {10, 10}); // the move loop took the press: no click
    b.Host.MouseDown(TMouseButton::mbLeft, ssLeft, {10, 10}, true);
    EXPECT_EQ(dbl, 1);
    EXPECT_EQ(clicks, 0);
}

TEST(FormShape, ControlsOnTopOfItAreNotDragAreas) {
    TShapeBench b;
    TFormShape other; // any control placed on the page
    other.SetBounds(100, 100, 10, 10);
    b.Host.Add(&other);
    b.Host.MouseDown(TMouseButton::mbLeft, ssLeft, {300, 300}, false);
    EXPECT_EQ(b.Window.Drags, 1);
}

} // namespace
