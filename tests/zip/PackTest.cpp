// The payload archive written by xingmu-pack: the layout the installer's archive has, and the
// same bytes for the same input.
#include <gtest/gtest.h>

#include <algorithm>

#include "ZipRecords.h"
#include "ZipTestUtil.h"

using namespace zipbytes;

// Reads the end record from the last 22 bytes, which works only when the archive has no comment,
// then walks all 34 central directory entries. Each entry must name the MS-DOS host. Folders are
// stored with attribute 0x10 and files deflated with 0x20. Each local header must have no extra
// field.
TEST(Pack, PayloadHasTheProductsLayout) {
    const std::string zip = ReadWholeFile(Fixture("payload.zip"));
    const auto* p = reinterpret_cast<const uint8_t*>(zip.data());
    ASSERT_GT(zip.size(), 22u);
    TEnd end;
    end.Load(p + zip.size() - 22);
    ASSERT_EQ(end.SignAtr, END_SIG);
    EXPECT_EQ(end.TotalEntries, 34);
    size_t pos = end.CentralDirOffset, folders = 0, unicode = 0;
    for (int i = 0; i < end.TotalEntries; ++i) {
        TCentral c;
        c.Load(p + pos);
        ASSERT_EQ(c.SignAtr, CENTRAL_SIG);
        // The file name follows the 46-byte fixed part of the central record.
        std::string name(zip, pos + 46, c.ZC.FileNameLen);
        const bool folder = name.back() == '/';
        folders += folder;
        EXPECT_EQ(c.VersionMadeBy >> 8, 0) << name;                 // MS-DOS host
        EXPECT_EQ(c.ZC.CompressType, folder ? 0 : 8) << name;       // stored folders, deflated files
        EXPECT_EQ(c.ExternalAttr, folder ? 0x10 : 0x20) << name;
        TLocal l;
        l.Load(p + c.RelativeOffsetOfLocalHeader);
        EXPECT_EQ(l.ZC.ExtraFieldLen, 0) << name;                   // no local extra area
        bool ntfs = false, path = false;
        // Walks the central extra area as id and size pairs, 4 header bytes plus the size each.
        // Every entry needs id 0x000A (ntfs), and only names with a byte at or above 0x80 carry
        // 0x7075 (path).
        for (size_t e = pos + 46 + c.ZC.FileNameLen; e + 4 <= pos + 46 + c.ZC.FileNameLen + c.ZC.ExtraFieldLen;) {
            uint16_t id = U16(p + e), size = U16(p + e + 2);
            ntfs |= id == 0x000A;
            path |= id == 0x7075;
            e += 4u + size;
        }
        EXPECT_TRUE(ntfs) << name;
        const bool ascii = std::all_of(name.begin(), name.end(), [](char ch) { return (ch & 0x80) == 0; });
        EXPECT_EQ(path, !ascii) << name;
        unicode += path;
        // The next central record starts after the fixed part, the name, the extra area and the
        // comment.
        pos += 46u + c.ZC.FileNameLen + c.ZC.ExtraFieldLen + c.CommentLen;
    }
    EXPECT_EQ(folders, 3u);
    EXPECT_EQ(unicode, 6u); // img/清理_1..5.png and locales/说明.txt
    // A second archive packed from the same input must match byte for byte.
    EXPECT_EQ(zip, ReadWholeFile(Fixture("payload-again.zip")));
}
