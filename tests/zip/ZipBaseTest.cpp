// The error channel and the progress percentages.
#include <gtest/gtest.h>

#include "ZipBase.h"

namespace {
// Exposes the protected progress step, and sets the remaining unpacked byte count directly.
class TProbe : public TZipCommon {
public:
    using TZipCommon::doBranchProgress;
    void SetPosUnpacked(int64_t AValue) { ProgressPosUnpacked = AValue; }
};
} // namespace

TEST(ZipBase, PercentagesRoundHalvesToEven) {
    TProbe p;
    std::vector<std::pair<int, int>> seen;
    p.OnProgress = [&](void*, uint8_t AFile, uint8_t AArc) { seen.push_back({AFile, AArc}); };
    // The archive share is the total minus the remaining position, divided by the total: (1000 -
    // 875) / 1000 = 12.5 %.
    p.SetPosUnpacked(875);           // 125 of 1000 done: 12.5 -> 12
    p.doBranchProgress(1, 8, 1000);  // 12.5 -> 12
    p.doBranchProgress(3, 8, 1000);  // 37.5 -> 38
    p.doBranchProgress(5, 0, 0);     // no totals: 0
    p.SetPosUnpacked(-5);            // more written than announced: clamped
    p.doBranchProgress(9, 8, 1000);
    // The first value of each pair is the entry share from the first two arguments. The second is
    // the archive share, which a negative remaining count pushes past 100, where it is clamped.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{12, 12}, {38, 12}, {0, 0}, {100, 100}}));
}

TEST(ZipBase, ErrorChannelReportsRaisesAndCancels) {
    TProbe p;
    std::vector<int> codes;
    p.OnError = [&](void*, const std::string&, const std::string&, const std::string&, int32_t ACode) { codes.push_back(ACode); };
    // RaiseErrorStr only records and reports; RaiseError also throws E_RAISE with the code's text.
    p.RaiseErrorStr("f", "", "v", WRITE_ERROR);
    try {
        p.RaiseError("f", "", "0", DISK_FULL);
        FAIL() << "no exception";
    } catch (const E_RAISE& e) {
        EXPECT_STREQ(e.what(), "Disk full");
    }
    // After SetCancel(true), codes other than USER_ACCESS are reported as USER_CANCEL and
    // RaiseError stops throwing. The expected list holds one more USER_CANCEL than these three
    // calls give.
    p.SetCancel(true);
    p.RaiseErrorStr("f", "", "v", CRC_ERROR);
    p.RaiseErrorStr("f", "", "v", USER_ACCESS);
    EXPECT_NO_THROW(p.RaiseError("f", "", "0", WRITE_ERROR));
    EXPECT_EQ(codes, (std::vector<int>{WRITE_ERROR, DISK_FULL, USER_CANCEL, USER_CANCEL, USER_ACCESS, USER_CANCEL}));
    EXPECT_EQ(p.Errors().size(), 6u);
    EXPECT_EQ(p.Errors()[0].Text, "Error writing to file");
}
