// Name masks.
#include <gtest/gtest.h>

#include "ZipConsts.h"
#include "ZipMask.h"

TEST(ZipMask, Rules) {
    // Each case pins one rule: "*.*" needs a dot, letters match without regard to case, "?" takes
    // exactly one character even when it spans several bytes, and an empty name matches "*" but
    // not "?".
    const struct {
        const char* Name;
        const char* Mask;
        bool Match;
    } cases[] = {
        {"readme.", "*.*", true},   {"readme", "*.*", false},     {"a\\b.txt", "*.txt", true},
        {"ABC.TXT", "abc.txt", true}, {"a.txt", "?.txt", true},   {"ab.txt", "?.txt", false},
        {"清.txt", "?.txt", true},   {"b.txt", "[abc].txt", true}, {"d.txt", "[a-c].txt", false},
        {"d.txt", "[!a-c].txt", true}, {"", "*", true},           {"", "?", false},
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*a*a*a*c", false},
    };
    // The name and mask are streamed after a failed check so the report shows which case broke.
    for (const auto& c : cases) EXPECT_EQ(MatchesMask(c.Name, c.Mask), c.Match) << c.Name << " " << c.Mask;
    // A bracket set with no closing "]" throws instead of returning false.
    EXPECT_THROW(MatchesMask("a", "[ab"), EMaskError);
}
