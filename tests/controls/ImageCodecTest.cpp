// Picture decoding with GDI+ under Wine: every committed picture loads with its expected
// size, from its file and from the resources compiled into this program; bad bytes give a
// clean failure.
#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <set>

#include "ImageCodec.h"
#include "TestUtil.h"

namespace {

// The source folder as a path this (Windows) program can open: under Wine the Unix root
// is drive Z:.
std::string SourcePath(const std::string& ARelative) {
    // An absolute Unix path gets the prefix "Z:" and its slashes become backslashes, so /a/b
    // becomes Z:\a\b.
    std::string p = std::string(XM_SOURCE_DIR) + "/" + ARelative;
    if (!p.empty() && p[0] == '/') p = "Z:" + p;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

struct TArt {
    const char* File;
    int Width;
    int Height;
};

// Expected sizes for each picture. This list is also the exact set of files the folder test
// requires.
const TArt Art[] = {
    {"page1.jpg", 547, 451},          {"page2.jpg", 547, 451},          {"page3.jpg", 547, 451},
    {"page4.jpg", 547, 451},          {"setup_normal.png", 215, 46},    {"setup_down.png", 215, 46},
    {"setup_over.png", 215, 46},      {"setup_disabled.png", 215, 46},  {"run_normal.png", 215, 46},
    {"run_down.png", 215, 46},        {"run_over.png", 215, 46},        {"run_disabled.png", 215, 46},
    {"close12_normal.png", 12, 12},   {"close12_down.png", 12, 12},     {"close12_over.png", 12, 12},
    {"close12_disabled.png", 12, 12}, {"close26_normal.png", 26, 22},   {"close26_down.png", 26, 22},
    {"close26_over.png", 26, 22},     {"close26_disabled.png", 26, 22}, {"browse_normal.bmp", 75, 27},
    {"browse_hot.bmp", 75, 27},       {"browse_pressed.bmp", 75, 27},   {"prev_normal.bmp", 86, 26},
    {"prev_hot.bmp", 86, 26},         {"prev_pressed.bmp", 86, 26},     {"next_normal.bmp", 86, 26},
    {"next_hot.bmp", 86, 26},         {"next_pressed.bmp", 86, 26},
};

// The resource name is the file name without its extension, in upper case: setup_normal.png gives
// SETUP_NORMAL.
std::string ResourceName(const std::string& AFile) {
    std::string name = AFile.substr(0, AFile.rfind('.'));
    for (char& c : name) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return name;
}

uint8_t Alpha(uint32_t APixel) { return static_cast<uint8_t>(APixel >> 24); }

TEST(ImageCodec, EveryCommittedPictureFileDecodesWithItsSize) {
    for (const TArt& a : Art) {
        SCOPED_TRACE(a.File);
        TImage img;
        ASSERT_TRUE(LoadImageFile(SourcePath(std::string("resources/art/") + a.File), img));
        EXPECT_EQ(img.Width(), a.Width);
        EXPECT_EQ(img.Height(), a.Height);
    }
}

// Only .jpg, .png and .bmp files are counted. Each must appear in Art, and the count must equal
// the table's size, so no table entry is missing from the folder.
TEST(ImageCodec, EveryPictureInTheArtFolderIsChecked) {
    std::set<std::string> known;
    for (const TArt& a : Art) known.insert(a.File);
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(SourcePath("resources/art")))) {
        const std::string ext = entry.path().extension().string();
        if (ext != ".jpg" && ext != ".png" && ext != ".bmp") continue;
        ++seen;
        EXPECT_TRUE(known.count(entry.path().filename().string())) << entry.path().filename().string();
    }
    EXPECT_EQ(seen, static_cast<int>(known.size()));
}

TEST(ImageCodec, EveryPictureResourceDecodesWithItsSize) {
    for (const TArt& a : Art) {
        SCOPED_TRACE(a.File);
        TImage img;
        ASSERT_TRUE(LoadImageResource(ResourceName(a.File), img));
        EXPECT_EQ(img.Width(), a.Width);
        EXPECT_EQ(img.Height(), a.Height);
    }
}

// PNG colour type 6 is truecolour with alpha. Each picture's corner must be fully transparent and
// its centre fully opaque.
TEST(ImageCodec, ButtonPicturesHaveTransparentCornersAndOpaqueMiddles) {
    for (const char* name : {"SETUP_NORMAL", "SETUP_DISABLED", "RUN_OVER", "RUN_DOWN"}) {
        SCOPED_TRACE(name);
        TImage img;
        ASSERT_TRUE(LoadImageResource(name, img));
        EXPECT_EQ(img.ColorType(), 6);
        EXPECT_EQ(Alpha(img.Pixel(0, 0)), 0);
        EXPECT_EQ(Alpha(img.Pixel(img.Width() / 2, img.Height() / 2)), 255);
    }
}

// Bitmaps load fully opaque. MakeColorTransparent then clears the alpha of olive pixels only.
TEST(ImageCodec, BitmapCornersAreOliveAndBecomeTransparent) {
    for (const char* name : {"BROWSE_NORMAL", "PREV_HOT", "NEXT_PRESSED"}) {
        SCOPED_TRACE(name);
        TImage img;
        ASSERT_TRUE(LoadImageResource(name, img));
        EXPECT_EQ(img.Pixel(0, 0), 0xFF808000u); // olive, opaque as loaded
        img.MakeColorTransparent(clOlive);
        EXPECT_EQ(Alpha(img.Pixel(0, 0)), 0);
        EXPECT_EQ(Alpha(img.Pixel(img.Width() / 2, img.Height() / 2)), 255);
    }
}

// ColorType is -1 for a picture that is not PNG. Pixel 546,450 is the last pixel of the 547x451
// image.
TEST(ImageCodec, PagePicturesAreJpegAndOpaque) {
    TImage img;
    ASSERT_TRUE(LoadImageResource("PAGE1", img));
    EXPECT_EQ(img.ColorType(), -1);
    EXPECT_EQ(Alpha(img.Pixel(0, 0)), 255);
    EXPECT_EQ(Alpha(img.Pixel(546, 450)), 255);
}

// The ICO header gives the type at bytes 2-3 and the image count at 4-5. The first directory entry
// starts at byte 6, with width and height at bytes 6 and 7 and the bit count at bytes 12-13. The
// size check needs 22 bytes for the header and one entry, plus 40 for a BITMAPINFOHEADER.
TEST(ImageCodec, IconIsOne64By64ImageOf24Bits) {
    const std::string ico = ReadWholeFile(SourcePath("resources/art/xingmu.ico"));
    ASSERT_GE(ico.size(), 22u + 40u);
    auto u16 = [&](size_t at) { return static_cast<unsigned>(static_cast<uint8_t>(ico[at]) | static_cast<uint8_t>(ico[at + 1]) << 8); };
    EXPECT_EQ(u16(2), 1u); // icon
    EXPECT_EQ(u16(4), 1u); // one image
    EXPECT_EQ(static_cast<uint8_t>(ico[6]), 64);
    EXPECT_EQ(static_cast<uint8_t>(ico[7]), 64);
    EXPECT_EQ(u16(12), 24u);
    HICON icon = static_cast<HICON>(::LoadImageW(::GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, 64, 64, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    // GetIconInfo creates colour and mask bitmaps that the caller must delete, which happens
    // below.
    ASSERT_TRUE(::GetIconInfo(icon, &info));
    BITMAP bm{};
    ::GetObjectW(info.hbmColor, sizeof(bm), &bm);
    EXPECT_EQ(bm.bmWidth, 64);
    EXPECT_EQ(bm.bmHeight, 64);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
    ::DestroyIcon(icon);
}

// The resource must match the file byte for byte. The newline count must lie between 321 and 379.
TEST(ImageCodec, TermsTextIsTheCommittedUtf8File) {
    const std::string res = LoadResourceBytes("TERMS");
    EXPECT_EQ(res, ReadWholeFile(SourcePath("resources/terms.txt")));
    EXPECT_EQ(res.rfind("星幕软件许可及服务协议", 0), 0u);
    const auto lines = std::count(res.begin(), res.end(), '\n');
    EXPECT_GT(lines, 320);
    EXPECT_LT(lines, 380);
    EXPECT_NE(res.find("十六、其他条款"), std::string::npos);
}

// A failed decode leaves the image empty, even though it started at 2x2. A PNG cut to 40 bytes
// also fails.
TEST(ImageCodec, BadBytesFailCleanly) {
    TImage img(2, 2);
    EXPECT_FALSE(DecodeImage("", img));
    EXPECT_TRUE(img.Empty());
    EXPECT_FALSE(DecodeImage("this is not a picture at all", img));
    EXPECT_TRUE(img.Empty());
    std::string png = ReadWholeFile(SourcePath("resources/art/setup_normal.png"));
    EXPECT_FALSE(DecodeImage(png.substr(0, 40), img)); // cut short
    EXPECT_FALSE(LoadImageFile(SourcePath("resources/art/missing.png"), img));
    EXPECT_FALSE(LoadImageResource("NO_SUCH_PICTURE", img));
}

// Byte 25 is the IHDR colour type: 8 signature bytes, 4 for the length, 4 for the chunk type, 8
// for width and height, and 1 for bit depth. Input that is too short, or lacks the signature,
// gives -1.
TEST(ImageCodec, PngColorTypeFromHeader) {
    std::string png = ReadWholeFile(SourcePath("resources/art/close12_normal.png"));
    EXPECT_EQ(PngColorType(png), 6);
    png[25] = 3;
    EXPECT_EQ(PngColorType(png), 3);
    EXPECT_EQ(PngColorType(png.substr(0, 20)), -1);
    EXPECT_EQ(PngColorType(std::string(40, 'x')), -1);
}

} // namespace
