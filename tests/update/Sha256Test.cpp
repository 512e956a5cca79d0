// SHA-256 against the standard's test vectors, of bytes and of a file.
#include "Sha256.h"

#include <gtest/gtest.h>

#include "TestUtil.h"

TEST(Sha256, KnownDigests) {
    // Digests come back as lowercase hex. The cases cover empty input, three bytes, a 56-byte
    // message and a million bytes spanning many blocks.
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(Sha256, FileDigest) {
    TScratchDir dir;
    std::string big(200000, 'a');
    WriteWholeFile(dir / "f.bin", big);
    // The file digest of 200000 bytes must equal the in-memory digest, and a missing file gives an
    // empty string instead of throwing.
    EXPECT_EQ(Sha256FileHex(dir / "f.bin"), Sha256Hex(big));
    EXPECT_EQ(Sha256FileHex(dir / "missing"), "");
}
