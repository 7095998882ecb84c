#include "PackageDigest.h"

#include <gtest/gtest.h>

namespace {

const char kEmpty[] = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
const char kAbc[] = "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";

TEST(SetupPackageDigest, Sha256OfKnownTexts)
{
    struct Case
    {
        std::string bytes;
        const char* digest;
    } cases[] = {
        {"", kEmpty},
        {"abc", kAbc},
        {std::string("a\0b", 3), "59b271ae1bbcb1d31d41929817f4b16fb439eb4f31520b5ad1d5ce98920a7138"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        std::string hex;
        EXPECT_EQ(0u, Sha256Hex(c.bytes, hex)) << c.bytes.size();
        EXPECT_EQ(c.digest, hex) << c.bytes.size();
    }
}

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
