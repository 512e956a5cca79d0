// The artwork loaders on this program's compiled-in resources: every button of the wizard
// gets its pictures, a missing name leaves the button unchanged.
#include <gtest/gtest.h>

#include "Artwork.h"

namespace {

TEST(Artwork, ImageButtonsGetTheirFourPictures) {
    const struct {
        const char* Prefix;
        int Width;
        int Height;
    } cases[] = {{"SETUP", 215, 46}, {"RUN", 215, 46}, {"CLOSE12", 12, 12}, {"CLOSE26", 26, 22}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Prefix);
        TPNGButton b;
        ASSERT_TRUE(LoadPNGButtonImages(b, c.Prefix));
        for (const TImage* img : {&b.ImageNormal(), &b.ImageDown(), &b.ImageOver(), &b.ImageDisabled()}) {
            EXPECT_EQ(img->Width(), c.Width);
            EXPECT_EQ(img->Height(), c.Height);
        }
        // The artwork's own disabled picture, not the normal one faded.
        EXPECT_NE(b.ImageDisabled().Pixel(c.Width / 2, c.Height / 2),
                  FadedImage(b.ImageNormal()).Pixel(c.Width / 2, c.Height / 2));
    }
}

TEST(Artwork, BitmapButtonsGetThreeBitmapsWithoutOlive) {
    for (const char* prefix : {"BROWSE", "PREV", "NEXT"}) {
        SCOPED_TRACE(prefix);
        TBmpButton b;
        ASSERT_TRUE(LoadBmpButtonBitmaps(b, prefix));
        EXPECT_FALSE(b.CurrentBitmap().Empty());
        EXPECT_EQ(b.CurrentBitmap().Pixel(0, 0) >> 24, 0u); // olive corner keyed out
    }
}

TEST(Artwork, MissingNamesLeaveTheButtonUnchanged) {
    TPNGButton b;
    b.SetImageNormal(TImage(3, 3, 0xFF010203));
    EXPECT_FALSE(LoadPNGButtonImages(b, "NOTHING"));
    EXPECT_EQ(b.ImageNormal().Pixel(0, 0), 0xFF010203u);
    TBmpButton bb;
    EXPECT_FALSE(LoadBmpButtonBitmaps(bb, "NOTHING"));
    EXPECT_TRUE(bb.CurrentBitmap().Empty());
}

TEST(Artwork, TermsTextStartsWithItsTitle) {
    EXPECT_EQ(LoadTermsText().rfind("星幕软件许可及服务协议", 0), 0u);
}

} // namespace
