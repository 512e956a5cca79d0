// TPNGButton: state machine, caption layout, paint order and the faded disabled picture,
// all on a recording canvas through a host without a window.
#include <gtest/gtest.h>

#include "RecordingCanvas.h"
#include "pngextra.h"

namespace {

constexpr uint32_t Normal = 0xFF000001, Down = 0xFF000002, Over = 0xFF000003, Disabled = 0xFF000004;

std::string ImageOp(uint32_t AId, int W = 20, int H = 10) {
    return "image " + Hex(AId) + " " + std::to_string(W) + "x" + std::to_string(H) + " at 0,0";
}

// A 100 by 60 button at (10, 20) with four distinct 20 by 10 pictures, driven through a host.
struct TButtonBench {
    TRecordingWindow Window;
    TControlHost Host{Window};
    TPNGButton Btn;
    int Clicks = 0;
    int DblClicks = 0;
    int Enters = 0;
    int Exits = 0;
    TPoint Pos{200, 200};

    TButtonBench() {
        Btn.SetBounds(10, 20, 100, 60);
        Btn.AssignImages(TImage(20, 10, Normal), TImage(20, 10, Down), TImage(20, 10, Over), TImage(20, 10, Disabled));
        Btn.OnClick = [this](TControl*) { ++Clicks; };
        Btn.OnDblClick = [this](TControl*) { ++DblClicks; };
        Btn.OnMouseEnter = [this](TControl*) { ++Enters; };
        Btn.OnMouseExit = [this](TControl*) { ++Exits; };
        Host.Add(&Btn);
    }
    // i: move inside, o: move outside, d/u: left button down/up, D: left double click,
    // r/R: right button down/up, x: disable, e: enable.
    void Act(const std::string& AActions) {
        SCOPED_TRACE(AActions);
        using enum TMouseButton;
        for (char a : AActions) {
            switch (a) {
            case 'i': Pos = {15, 25}; Host.MouseMove(0, Pos); break;
            case 'o': Pos = {200, 200}; Host.MouseMove(0, Pos); break;
            case 'd': Host.MouseDown(mbLeft, ssLeft, Pos, false); break;
            case 'D': Host.MouseDown(mbLeft, ssLeft, Pos, true); break;
            case 'u': Host.MouseUp(mbLeft, 0, Pos); break;
            case 'r': Host.MouseDown(mbRight, ssRight, Pos, false); break;
            case 'R': Host.MouseUp(mbRight, 0, Pos); break;
            case 'x': Btn.SetEnabled(false); break;
            case 'e': Btn.SetEnabled(true); break;
            default: ADD_FAILURE() << "unknown action " << a;
            }
        }
    }
    std::string ShownImage() {
        for (const std::string& op : PaintOps(Btn))
            if (op.rfind("image ", 0) == 0) return op;
        return "<none>";
    }
    void NoFrameNoSwitches() {
        Btn.SetButtonStyle(TPNGButtonStyle::pbsNoFrame);
        Btn.IsDrawFaceOnMouseOver = Btn.IsDrawBorderOnMouseOver = Btn.IsDrawBorderOnPush = Btn.IsDrawFaceOnPush = false;
    }
};

class PNGButtonTest : public ::testing::Test, public TButtonBench {};

TEST_F(PNGButtonTest, ConstructorDefaults) {
    TPNGButton b;
    EXPECT_EQ(b.Width(), 23);
    EXPECT_EQ(b.Height(), 23);
    EXPECT_EQ(b.CaptionAlign(), TAlignment::taCenter);
    EXPECT_EQ(b.ButtonStyle(), TPNGButtonStyle::pbsDefault);
    EXPECT_EQ(b.ButtonLayout(), TPNGButtonLayout::pbsImageAbove);
    EXPECT_EQ(b.ButtonState(), TPNGButtonState::pbsNormal);
    EXPECT_TRUE(b.IsShowCaption());
    EXPECT_TRUE(b.Caption().empty());
    EXPECT_TRUE(b.ImageNormal().Empty() && b.ImageDown().Empty() && b.ImageOver().Empty() && b.ImageDisabled().Empty());
    EXPECT_FALSE(b.IsDrawGradientColorFace);
    EXPECT_EQ(b.DrawGradientColorDireciton, TGradientDirection::gdVertical);
    EXPECT_TRUE(b.IsDrawFaceOnMouseOver);
    EXPECT_EQ(b.DrawUniqueFaceColorOnMouseOver(), RGBColor(203, 192, 255));
    EXPECT_EQ(b.DrawOverFaceStartColor, clBlue);
    EXPECT_EQ(b.DrawOverFaceEndColor, clWhite);
    EXPECT_TRUE(b.IsDrawBorderOnMouseOver);
    EXPECT_EQ(b.DrawBorderOnMouseOver(), clBlue);
    EXPECT_TRUE(b.IsDrawBorderOnPush);
    EXPECT_EQ(b.DrawBorderOnPush(), clYellow);
    EXPECT_FALSE(b.IsDrawFaceOnPush);
    EXPECT_EQ(b.DrawUniqueFaceColorOnPush(), RGBColor(138, 43, 226));
    EXPECT_EQ(b.DrawPushFaceStartColor, clRed);
    EXPECT_EQ(b.DrawPushFaceEndColor, clWhite);
}

struct TStateCase {
    const char* Name;
    const char* Actions;
    TPNGButtonState State;
    bool Over;
    uint32_t Image;
    int Clicks;
};

TEST(PNGButton, StateMachine) {
    using enum TPNGButtonState;
    const TStateCase cases[] = {
        {"hover shows the mouse-over picture", "i", pbsNormal, true, Over, 0},
        {"press shows the pressed picture", "id", pbsDown, true, Down, 0},
        {"release inside clicks", "idu", pbsNormal, true, Over, 1},
        {"held and moved off shows the normal picture", "ido", pbsDown, false, Normal, 0},
        {"release outside gives no click", "idou", pbsNormal, false, Normal, 0},
        {"held, off and back in is pressed again", "idoi", pbsDown, true, Down, 0},
        {"held, off, back in and released clicks", "idoiu", pbsNormal, true, Over, 1},
        {"right button does not press", "ir", pbsNormal, true, Over, 0},
        {"right button gives no click", "irR", pbsNormal, true, Over, 0},
        {"disabled while held", "idx", pbsDisabled, true, Disabled, 0},
        {"disabled and enabled again", "xe", pbsNormal, false, Normal, 0},
        {"pointer entering a disabled button", "xi", pbsDisabled, false, Disabled, 0},
        {"pointer leaving a disabled button", "ixo", pbsDisabled, true, Disabled, 0},
        {"double click gives one click", "iduDu", pbsNormal, true, Over, 1},
        {"press on a disabled button does nothing", "xid", pbsDisabled, false, Disabled, 0},
    };
    for (const TStateCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TButtonBench b;
        b.NoFrameNoSwitches();
        b.Act(c.Actions);
        EXPECT_EQ(b.Btn.ButtonState(), c.State);
        EXPECT_EQ(b.Btn.MouseOverControl(), c.Over);
        EXPECT_EQ(b.ShownImage(), ImageOp(c.Image));
        EXPECT_EQ(b.Clicks, c.Clicks);
    }
}

TEST_F(PNGButtonTest, EnterAndExitEventsOnlyWhileEnabled) {
    Act("ioio");
    EXPECT_EQ(Enters, 2);
    EXPECT_EQ(Exits, 2);
    Act("xioio");
    EXPECT_EQ(Enters, 2);
    EXPECT_EQ(Exits, 2);
}

TEST_F(PNGButtonTest, DoubleClickRaisesOneClickAndOneDoubleClick) {
    Act("iduDu");
    EXPECT_EQ(Clicks, 1);
    EXPECT_EQ(DblClicks, 1);
}

TEST_F(PNGButtonTest, DisabledWithoutDisabledPictureShowsNormalThroughEnterAndExit) {
    Btn.AssignImages(TImage(20, 10, Normal), TImage(20, 10, Down), TImage(20, 10, Over), TImage());
    Act("x");
    EXPECT_EQ(ShownImage(), ImageOp(Normal));
    Act("i");
    EXPECT_EQ(ShownImage(), ImageOp(Normal));
    Act("o");
    EXPECT_EQ(ShownImage(), ImageOp(Normal));
}

TEST_F(PNGButtonTest, OverPictureNeverShownWhileDisabled) {
    Act("ix"); // the pointer is over the button when it is disabled
    EXPECT_TRUE(Btn.MouseOverControl());
    EXPECT_EQ(ShownImage(), ImageOp(Disabled));
    Act("oi");
    EXPECT_EQ(ShownImage(), ImageOp(Disabled));
}

TEST_F(PNGButtonTest, NoPicturesDrawsNoPicture) {
    NoFrameNoSwitches();
    Btn.AssignImages(TImage(), TImage(), TImage(), TImage());
    Act("id");
    EXPECT_EQ(ShownImage(), "<none>");
}

// ---- paint order ----

const std::string FontOp = "font Tahoma -11 style 0 color FF000008";

struct TPaintCase {
    const char* Name;
    TPNGButtonStyle Style;
    const char* Actions;
    std::vector<std::string> Ops;
};

TEST(PNGButton, PaintOrder) {
    using enum TPNGButtonStyle;
    const TPaintCase cases[] = {
        {"frameless, at rest", pbsNoFrame, "", {FontOp, ImageOp(Normal)}},
        {"frameless, hot: border then face", pbsNoFrame, "i",
         {FontOp, "frame 0,0,100,60 FF0000 FF0000", "fill 1,1,99,59 FFC0CB", ImageOp(Over)}},
        {"frameless, pressed: border only (face off)", pbsNoFrame, "id", {FontOp, "frame 0,0,100,60 FFFF FFFF", ImageOp(Down), "fontcolor FF00000E"}},
        {"frameless, held but pointer off: hot look", pbsNoFrame, "ido",
         {FontOp, "frame 0,0,100,60 FF0000 FF0000", "fill 1,1,99,59 FFC0CB", ImageOp(Normal)}},
        {"flat, at rest: shadow frame", pbsFlat, "", {FontOp, "frame 0,0,100,60 FF000010 FF000010", ImageOp(Normal)}},
        {"flat, disabled: no frame", pbsFlat, "ix", {FontOp, ImageOp(Disabled), "fontcolor FF000011"}},
        {"default, at rest: raised face", pbsDefault, "",
         {FontOp, "edge 0,0,100,60 kind 1 sides C", "edge 0,0,99,59 kind 4 sides 3", "edge 1,1,99,59 kind 4 sides 80C",
          ImageOp(Normal)}},
        {"default, pressed: sunken face", pbsDefault, "id",
         {FontOp, "edge 0,0,100,60 kind 8 sides 3", "edge 0,0,100,60 kind 2 sides C", "edge 1,1,99,59 kind 2 sides 803",
          ImageOp(Down), "fontcolor FF00000E"}},
    };
    for (const TPaintCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TButtonBench b;
        b.Btn.SetButtonStyle(c.Style);
        b.Act(c.Actions);
        EXPECT_EQ(PaintOps(b.Btn), c.Ops);
    }
}

TEST(PNGButton, PaintPressedGradientFaceAndCaption) {
    TButtonBench b;
    b.Btn.SetButtonStyle(TPNGButtonStyle::pbsFlat);
    b.Btn.IsDrawFaceOnPush = true;
    b.Btn.IsDrawGradientColorFace = true;
    b.Btn.DrawGradientColorDireciton = TGradientDirection::gdHorizontal;
    b.Btn.SetCaption("abcd");
    b.Act("id");
    const std::vector<std::string> expected = {FontOp, "frame 0,0,100,60 FFFF FFFF", "gradient 1,1,99,59 FF FFFFFF h",
                                               ImageOp(Down), "fontcolor FF00000E", "text 41,35 clip 1,1,99,59 'abcd'"};
    EXPECT_EQ(PaintOps(b.Btn), expected);
}

TEST(PNGButton, PaintHotGradientFaceUsesOverColours) {
    TButtonBench b;
    b.Btn.SetButtonStyle(TPNGButtonStyle::pbsNoFrame);
    b.Btn.IsDrawGradientColorFace = true;
    b.Btn.IsDrawBorderOnMouseOver = false;
    b.Act("i");
    const std::vector<std::string> expected = {FontOp, "gradient 0,0,100,60 FF0000 FFFFFF v", ImageOp(Over)};
    EXPECT_EQ(PaintOps(b.Btn), expected);
}

TEST(PNGButton, DisabledCaptionIsGrayAndUnclippedByFrame) {
    TButtonBench b;
    b.Btn.SetButtonStyle(TPNGButtonStyle::pbsFlat);
    b.Btn.SetCaption("abcd");
    b.Act("x");
    const std::vector<std::string> expected = {FontOp, ImageOp(Disabled), "fontcolor FF000011",
                                               "text 39,33 clip 0,0,100,60 'abcd'"};
    EXPECT_EQ(PaintOps(b.Btn), expected);
}

TEST(PNGButton, CaptionOnlyWhenShownAndNotEmpty) {
    TButtonBench b;
    b.NoFrameNoSwitches();
    b.Btn.SetCaption("abcd");
    b.Btn.SetIsShowCaption(false);
    EXPECT_EQ(PaintOps(b.Btn), (std::vector<std::string>{FontOp, ImageOp(Normal)}));
    b.Btn.SetIsShowCaption(true);
    b.Btn.SetCaption("");
    EXPECT_EQ(PaintOps(b.Btn), (std::vector<std::string>{FontOp, ImageOp(Normal)}));
}

// ---- caption layout: 100 by 60 button, 20 by 10 picture, caption 24 by 13 ----

struct TLayoutCase {
    TPNGButtonLayout Layout;
    TAlignment Align;
    bool Pressed;
    int X;
    int Y;
};

TEST(PNGButton, CaptionLayoutArithmetic) {
    using enum TPNGButtonLayout;
    using enum TAlignment;
    const TLayoutCase cases[] = {
        {pbsImageAbove, taCenter, false, 39, 33},     {pbsImageAbove, taCenter, true, 41, 35},
        {pbsImageAbove, taLeftJustify, false, 5, 33}, {pbsImageAbove, taLeftJustify, true, 5, 35},
        {pbsImageAbove, taRightJustify, false, 70, 33}, {pbsImageAbove, taRightJustify, true, 68, 35},
        {pbsImageBellow, taCenter, false, 39, 17},    {pbsImageBellow, taCenter, true, 41, 19},
        {pbsImageLeft, taCenter, false, 53, 24},      {pbsImageLeft, taCenter, true, 53, 26},
        {pbsImageRight, taCenter, false, 28, 24},     {pbsImageRight, taLeftJustify, true, 28, 26},
        {pbsImageGround, taLeftJustify, false, 39, 24}, {pbsImageGround, taRightJustify, true, 41, 26},
    };
    for (const TLayoutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << static_cast<int>(c.Layout) << " align "
                                        << static_cast<int>(c.Align) << " pressed " << c.Pressed);
        TButtonBench b;
        b.NoFrameNoSwitches();
        b.Btn.SetCaption("abcd");
        b.Btn.SetButtonLayout(c.Layout);
        b.Btn.SetCaptionAlign(c.Align);
        b.Act(c.Pressed ? "id" : "");
        const std::vector<std::string> ops = PaintOps(b.Btn);
        ASSERT_FALSE(ops.empty());
        EXPECT_EQ(ops.back(), "text " + std::to_string(c.X) + "," + std::to_string(c.Y) + " clip 0,0,100,60 'abcd'");
    }
}

TEST(PNGButton, CaptionHalvingTruncatesTowardZero) {
    // (10 - 14 - 13) / 2 is -8 (not -9): top = -8 + 14 + 2 + 1.
    TButtonBench b;
    b.NoFrameNoSwitches();
    b.Btn.SetBounds(10, 20, 10, 10);
    b.Btn.SetCaption("abcd");
    EXPECT_EQ(PaintOps(b.Btn).back(), "text -6,9 clip 0,0,10,10 'abcd'");
}

TEST(PNGButton, CaptionTopFollowsThePictureHeightFormula) {
    // (height - imgH - 4 - textH) / 2 + imgH + 4 + 2 + 1 for a 215 by 46 picture on 49 pixels.
    TButtonBench b;
    b.NoFrameNoSwitches();
    b.Btn.SetBounds(169, 367, 215, 49);
    b.Btn.AssignImages(TImage(215, 46, Normal), TImage(215, 46, Down), TImage(215, 46, Over), TImage());
    b.Btn.SetCaption("ab");
    const int top = (49 - 46 - 4 - 13) / 2 + 46 + 4 + 2 + 1;
    EXPECT_EQ(PaintOps(b.Btn).back(), "text 102," + std::to_string(top) + " clip 0,0,215,49 'ab'");
    EXPECT_EQ(top, 46);
}

// ---- the faded disabled picture ----

TEST(PNGButton, SettingNormalPictureFadesDisabledToAThird) {
    TImage img(3, 1);
    img.SetPixel(0, 0, 0xFF102030);
    img.SetPixel(1, 0, 0x80405060);
    img.SetPixel(2, 0, 0x02000000);
    img.SetColorType(6);
    TPNGButton b;
    b.SetImageNormal(img);
    ASSERT_EQ(b.ImageDisabled().Width(), 3);
    EXPECT_EQ(b.ImageDisabled().Pixel(0, 0), 0x55102030u);
    EXPECT_EQ(b.ImageDisabled().Pixel(1, 0), 0x2A405060u);
    EXPECT_EQ(b.ImageDisabled().Pixel(2, 0), 0x00000000u);
    EXPECT_EQ(b.ImageNormal().Pixel(1, 0), 0x80405060u);
}

TEST(PNGButton, FadingByColourType) {
    struct {
        int Type;
        uint32_t Expected;
    } cases[] = {{6, 0x55AABBCC}, {2, 0x55AABBCC}, {0, 0x55AABBCC}, {4, 0x55AABBCC}, {-1, 0x55AABBCC}, {3, 0xFFAABBCC}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Type);
        TImage img(1, 1, 0xFFAABBCC);
        img.SetColorType(c.Type);
        TPNGButton b;
        b.SetImageNormal(img);
        EXPECT_EQ(b.ImageDisabled().Pixel(0, 0), c.Expected);
    }
}

TEST(PNGButton, PicturesSetIndividuallyStayAsSet) {
    TPNGButton b;
    b.AssignImages(TImage(1, 1, Normal), TImage(1, 1, Down), TImage(1, 1, Over), TImage(1, 1, Disabled));
    EXPECT_EQ(b.ImageDisabled().Pixel(0, 0), Disabled);
    b.SetImageNormal(TImage(1, 1, 0xFF000009));
    EXPECT_EQ(b.ImageDisabled().Pixel(0, 0), 0x55000009u);
    b.SetImageDisabled(TImage(1, 1, Disabled));
    EXPECT_EQ(b.ImageDisabled().Pixel(0, 0), Disabled);
    EXPECT_EQ(b.ImageNormal().Pixel(0, 0), 0xFF000009u);
}

TEST_F(PNGButtonTest, DisabledButtonPaintsTheFadedNormalPicture) {
    Btn.SetImageNormal(TImage(20, 10, 0xFF123456));
    Act("x");
    EXPECT_EQ(ShownImage(), ImageOp(0x55123456));
}

// ---- which setters repaint ----

TEST(PNGButton, SettersRepaintAsDocumented) {
    struct {
        const char* Name;
        std::function<void(TPNGButton&)> Set;
        bool Repaints;
    } cases[] = {
        {"layout, same value", [](TPNGButton& b) { b.SetButtonLayout(TPNGButtonLayout::pbsImageAbove); }, true},
        {"style, same value", [](TPNGButton& b) { b.SetButtonStyle(TPNGButtonStyle::pbsDefault); }, true},
        {"caption, same value", [](TPNGButton& b) { b.SetCaption(""); }, true},
        {"caption align, same value", [](TPNGButton& b) { b.SetCaptionAlign(TAlignment::taCenter); }, true},
        {"picture", [](TPNGButton& b) { b.SetImageOver(TImage()); }, true},
        {"show caption, same value", [](TPNGButton& b) { b.SetIsShowCaption(true); }, false},
        {"show caption, changed", [](TPNGButton& b) { b.SetIsShowCaption(false); }, true},
        {"push border colour, same", [](TPNGButton& b) { b.SetDrawBorderOnPush(clYellow); }, false},
        {"push border colour, changed", [](TPNGButton& b) { b.SetDrawBorderOnPush(clRed); }, true},
        {"over border colour, changed", [](TPNGButton& b) { b.SetDrawBorderOnMouseOver(clRed); }, true},
        {"over face colour, same", [](TPNGButton& b) { b.SetDrawUniqueFaceColorOnMouseOver(16761035); }, false},
        {"push face colour, changed", [](TPNGButton& b) { b.SetDrawUniqueFaceColorOnPush(clRed); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TButtonBench bench;
        bench.Window.Invalidated.clear();
        c.Set(bench.Btn);
        EXPECT_EQ(!bench.Window.Invalidated.empty(), c.Repaints);
        if (c.Repaints) {
            EXPECT_EQ(bench.Window.Invalidated.back(), Bounds(10, 20, 100, 60));
        }
    }
}

} // namespace
