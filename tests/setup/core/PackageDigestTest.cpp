/*
 * Checks the SHA-256 that is computed over a package's bytes and the check that accepts or refuses
 * the package by it. The first test compares results with known digests for sizes on both sides of
 * the one-megabyte piece. The second alters the bytes or the digest and expects the same error for
 * every difference.
 */
#include "PackageDigest.h"

#include <gtest/gtest.h>

namespace {

// Digests are compared as text: 64 lower-case hex characters for 32 bytes.
const char kEmpty[] = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
const char kAbc[] = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

TEST(SetupPackageDigest, Sha256OfKnownTexts)
{
    struct Case
    {
        // A std::string, so that a zero byte can be part of the input. The row with "a\0b" passes
        // its length 3; without it the text would end after "a".
        std::string bytes;
        const char* digest;
    } cases[] = {
        {"", kEmpty},
        {"abc", kAbc},
        {std::string("a\0b", 3), "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        // Hashed in pieces of a megabyte: one whole piece, one byte more, several.
        {std::string(1 << 20, 'a'), "9bc1b2a288b26af7257a36277ae3816a7d4f16e89c1e7e77d0a5c48bad62b360"},
        {std::string((1 << 20) + 1, 'a'), "4a3f0c0c213adea174f9a3d4c13177315b588bdb2e9c1012d3d0bf0453ca0f6a"},
        {std::string(3000000, 'a'), "2a152c894398719c0570f83fac34ac03a0f6e8e474b995c2403aa5434f7b9dd4"},
    };
    for (const Case& c : cases) {
        std::string hex;
        EXPECT_EQ(0u, Sha256Hex(c.bytes, hex)) << c.bytes.size();
        EXPECT_EQ(c.digest, hex) << c.bytes.size();
    }
}

// Covers a changed byte of the same length, bytes cut off, doubled or absent, and an absent
// digest. The last row has the first 63 of 64 characters right and must still fail, so a matching
// beginning is not enough.
TEST(SetupPackageDigest, OnlyTheSameBytesPass)
{
    const DWORD kDamaged = ERROR_INSTALL_PACKAGE_INVALID;
    struct Case
    {
        std::string bytes;
        std::string digest;
        DWORD result;
    } cases[] = {
        {"abc", kAbc, 0},
        {"abd", kAbc, kDamaged},
        {"ab", kAbc, kDamaged},
        {"abcabc", kAbc, kDamaged},
        {"", kAbc, kDamaged},
        {"abc", "", kDamaged},
        {"abc", std::string(kAbc).substr(0, 63), kDamaged},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.result, CheckDigest(c.bytes, c.digest)) << c.bytes << " " << c.digest;
}

}  // namespace
