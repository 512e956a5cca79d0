// TProgressBar: bar width for each percentage (out-of-range values held at the ends), and
// what is painted: background then bar, no border, no text.
#include <gtest/gtest.h>

#include "ProgressBar.h"
#include "RecordingCanvas.h"

namespace {

TEST(ProgressBar, BarWidthFollowsThePercentage) {
    const struct {
        int Set;
        int Percent;
        int Width;
    } cases[] = {{0, 0, 0}, {1, 1, 3}, {40, 40, 150}, {41, 41, 154}, {80, 80, 301}, {100, 100, 377},
                 {-5, 0, 0}, {150, 100, 377}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Set);
        TProgressBar bar;
        bar.SetBounds(146, 356, 377, 25);
        bar.SetPercent(c.Set);
        EXPECT_EQ(bar.Percent(), c.Percent);
        EXPECT_EQ(bar.BarWidth(), c.Width);
    }
}

TEST(ProgressBar, PaintsBackgroundThenBarOnly) {
    TProgressBar bar;
    bar.SetBounds(146, 356, 377, 25);
    bar.SetBackColor(0xF2E8E1);
    bar.SetBarColors(0xFF8B2E, 0xFFC81F, TGradientDirection::gdHorizontal);
    EXPECT_EQ(PaintOps(bar), (std::vector<std::string>{"fill 0,0,377,25 F2E8E1"}));
    bar.SetPercent(50);
    EXPECT_EQ(PaintOps(bar), (std::vector<std::string>{"fill 0,0,377,25 F2E8E1", "gradient 0,0,188,25 FF8B2E FFC81F h"}));
    bar.SetBarColors(0x123, 0x123, TGradientDirection::gdVertical);
    bar.SetBackColor(clNone);
    EXPECT_EQ(PaintOps(bar), (std::vector<std::string>{"fill 0,0,188,25 123"}));
}

TEST(ProgressBar, RepaintsOnlyWhenTheValueChanges) {
    TRecordingWindow window;
    TControlHost host(window);
    TProgressBar bar;
    bar.SetBounds(146, 356, 377, 25);
    host.Add(&bar);
    window.Invalidated.clear();
    bar.SetPercent(0);
    EXPECT_TRUE(window.Invalidated.empty());
    bar.SetPercent(7);
    EXPECT_EQ(window.Invalidated, (std::vector<TRect>{Bounds(146, 356, 377, 25)}));
}

} // namespace
