// Hexadecimal text, digests and the cipher against the published test vectors.

#include "progress/Crypto.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Bytes = Crypto::Bytes;

// Bytes below 0x10 keep their leading zero: 0x0a gives "0a", not "a". Without it the text could
// not be read back in pairs.
TEST(CryptoHex, BytesToHexUsesTwoLowerCaseDigitsPerByte) {
    EXPECT_EQ(Crypto::BytesToHexString({0x0a, 0xff}), "0aff");
    EXPECT_EQ(Crypto::BytesToHexString({0x00, 0x01, 0x7f, 0x80}), "00017f80");
    EXPECT_EQ(Crypto::BytesToHexString({}), "");
}

struct HexCase {
    const char* text;
    Bytes bytes;
};

// Digits are read two at a time from the left. "0AF" gives 0x0a and the single F is dropped; "7"
// has no full pair and gives no bytes.
class CryptoHexToBytes : public ::testing::TestWithParam<HexCase> {};

TEST_P(CryptoHexToBytes, ReadsPairsOfEitherCaseAndDropsAnOddDigit) {
    EXPECT_EQ(Crypto::HexStringToBytes(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Texts, CryptoHexToBytes,
                         ::testing::Values(HexCase{"0AFF", {0x0a, 0xff}}, HexCase{"0aff", {0x0a, 0xff}},
                                           HexCase{"0AF", {0x0a}}, HexCase{"", {}}, HexCase{"7", {}},
                                           HexCase{"DeadBeef", {0xde, 0xad, 0xbe, 0xef}}));

// Both characters of a pair must be hexadecimal digits. "00 1" reads 00 and then fails on the pair
// of a blank and 1; a blank or a sign, which common number parsers accept in front of a digit, is
// refused here.
TEST(CryptoHex, APairThatIsNotHexadecimalIsAnError) {
    EXPECT_THROW(Crypto::HexStringToBytes("0g"), CryptoError);
    EXPECT_THROW(Crypto::HexStringToBytes("00 1"), CryptoError);
    EXPECT_THROW(Crypto::HexStringToBytes("-1"), CryptoError);
    // A trailing odd character is not read, whatever it is.
    EXPECT_EQ(Crypto::HexStringToBytes("00z"), Bytes{0x00});
}

struct DigestCase {
    std::string message;
    const char* digest;
};

class CryptoMD5 : public ::testing::TestWithParam<DigestCase> {};

// The test suite of RFC 1321, appendix A.5.
TEST_P(CryptoMD5, MatchesTheRfcSuite) {
    // The text and byte overloads must agree, and the hexadecimal form must be the raw digest
    // written out in lower case.
    const DigestCase& c = GetParam();
    EXPECT_EQ(Crypto::ComputeMD5String(c.message), c.digest);
    EXPECT_EQ(Crypto::ComputeMD5String(Crypto::ToBytes(c.message)), c.digest);
    EXPECT_EQ(Crypto::ComputeMD5(Crypto::ToBytes(c.message)), Crypto::HexStringToBytes(c.digest));
}

INSTANTIATE_TEST_SUITE_P(
    Rfc1321, CryptoMD5,
    ::testing::Values(DigestCase{"", "d41d8cd98f00b204e9800998ecf8427e"},
                      DigestCase{"a", "0cc175b9c0f1b6a831c399e269772661"},
                      DigestCase{"abc", "900150983cd24fb0d6963f7d28e17f72"},
                      DigestCase{"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
                      DigestCase{"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
                      DigestCase{"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
                                 "d174ab98d277d9f5a5611c2c9f419d9f"},
                      DigestCase{"1234567890123456789012345678901234567890123456789012345678901234567890"
                                 "1234567890",
                                 "57edf4a22be3c955ac49da2e2107b67a"}));

class CryptoSHA1 : public ::testing::TestWithParam<DigestCase> {};

// The examples of FIPS 180 (one block, two blocks, a million times "a") and the empty message.
TEST_P(CryptoSHA1, MatchesThePublishedExamples) {
    const DigestCase& c = GetParam();
    EXPECT_EQ(Crypto::ComputeSHA1String(c.message), c.digest);
    EXPECT_EQ(Crypto::ComputeSHA1String(Crypto::ToBytes(c.message)), c.digest);
    // A raw digest is 20 bytes, which makes the 40 hexadecimal digits of the text form.
    EXPECT_EQ(Crypto::ComputeSHA1(Crypto::ToBytes(c.message)).size(), 20u);
}

INSTANTIATE_TEST_SUITE_P(
    Fips180, CryptoSHA1,
    ::testing::Values(DigestCase{"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
                      DigestCase{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                                 "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
                      DigestCase{std::string(1'000'000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
                      DigestCase{"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"}));

// Another digest is computed between two equal calls, so state left over from an earlier message
// would show as a different answer.
TEST(CryptoDigest, TheSharedDigestGivesTheSameAnswerEveryTime) {
    const std::string first = Crypto::ComputeSHA1String("https://example.com/a.gif");
    Crypto::ComputeMD5String("something else in between");
    EXPECT_EQ(Crypto::ComputeSHA1String("https://example.com/a.gif"), first);
}

// NIST SP 800-38A, F.2.1 and F.2.2 (CBC-AES128).
const Bytes kKey = Crypto::HexStringToBytes("2b7e151628aed2a6abf7158809cf4f3c");
// This is the starting vector for the first block only; each later block is mixed with the cipher
// block before it.
const Bytes kIv = Crypto::HexStringToBytes("000102030405060708090a0b0c0d0e0f");
// Four whole blocks, 64 bytes, with no padding of their own.
const Bytes kPlain = Crypto::HexStringToBytes(
    "6bc1bee22e409f96e93d7e117393172a"
    "ae2d8a571e03ac9c9eb76fac45af8e51"
    "30c81c46a35ce411e5fbc1191a0a52ef"
    "f69f2445df4f9b17ad2b417be66c3710");
// The cipher text of those four blocks alone. EncryptAes128Cbc() returns 16 bytes more, so the
// tests compare only the part they share.
const Bytes kCipher = Crypto::HexStringToBytes(
    "7649abac8119b246cee98e9b12e9197d"
    "5086cb9b507219ee95db113a917678b2"
    "73bed6b8e3c1743b7116e69e22229516"
    "3ff1caa1681fac09120eca307586e1a7");

TEST(CryptoAes, EncryptsTheNistVectorsWithAPaddingBlockAfter) {
    const Bytes out = Crypto::EncryptAes128Cbc(kPlain, kKey, kIv);
    // Whole blocks of input get one more block of padding (sixteen bytes of 0x10).
    ASSERT_EQ(out.size(), kCipher.size() + 16);
    // The first 64 bytes are the published ones; the padding block behind them is checked by
    // decrypting the whole.
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 64), kCipher);
    EXPECT_EQ(Crypto::DecryptAes128Cbc(out, kKey, kIv), kPlain);
}

TEST(CryptoAes, EachBlockOfTheVectorChainsFromTheLast) {
    // The first block alone, padded: its cipher block is the vector's first.
    const Bytes firstBlock(kPlain.begin(), kPlain.begin() + 16);
    // The result is two blocks, the data and its padding, and only the first is compared.
    const Bytes out = Crypto::EncryptAes128Cbc(firstBlock, kKey, kIv);
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 16), Bytes(kCipher.begin(), kCipher.begin() + 16));
    // Decrypting the vector's blocks 2-4 with block 1 as the vector gives plain blocks 2-4; a
    // padding block made the same way closes it.
    const Bytes iv2(kCipher.begin(), kCipher.begin() + 16);
    const Bytes tail(kPlain.begin() + 16, kPlain.end());
    // Encrypting blocks 2 to 4 with cipher block 1 as the starting vector repeats the state the
    // chain had at that point, so the first 48 bytes must equal the published blocks 2 to 4. The
    // last 16 are padding.
    const Bytes tailCipher = Crypto::EncryptAes128Cbc(tail, kKey, iv2);
    EXPECT_EQ(Bytes(tailCipher.begin(), tailCipher.begin() + 48), Bytes(kCipher.begin() + 16, kCipher.end()));
}

TEST(CryptoAes, PadsToTheNextWholeBlock) {
    // Padding is always added, so the result is longer than the input: 0 bytes give 16, 15 give
    // 16, and 16 give 32. The reader can then always take the padding length from the last byte.
    EXPECT_EQ(Crypto::EncryptAes128Cbc({}, kKey, kIv).size(), 16u);
    EXPECT_EQ(Crypto::EncryptAes128Cbc(Bytes(15, 1), kKey, kIv).size(), 16u);
    EXPECT_EQ(Crypto::EncryptAes128Cbc(Bytes(16, 1), kKey, kIv).size(), 32u);
    EXPECT_EQ(Crypto::DecryptAes128Cbc(Crypto::EncryptAes128Cbc(Bytes(15, 7), kKey, kIv), kKey, kIv),
              Bytes(15, 7));
}

TEST(CryptoAes, WhatDoesNotDecryptIsAnError) {
    // The last plain block ends in 0x37 0x10. The final byte would announce 16 bytes of padding,
    // but the byte before it is not 0x10, so the padding is refused.
    EXPECT_THROW(Crypto::DecryptAes128Cbc(kCipher, kKey, kIv), CryptoError);  // no padding block
    // Cipher text must be a whole number of blocks and hold at least one, since even an empty
    // message encrypts to 16 bytes.
    EXPECT_THROW(Crypto::DecryptAes128Cbc(Bytes(15, 0), kKey, kIv), CryptoError);
    EXPECT_THROW(Crypto::DecryptAes128Cbc({}, kKey, kIv), CryptoError);
    const Bytes out = Crypto::EncryptAes128Cbc(kPlain, kKey, kIv);
    Bytes otherKey = kKey;
    // One changed bit in the key garbles every block, and the padding check notices. A garbled
    // block can end in valid padding by chance, but with fixed inputs the outcome is the same on
    // each run.
    otherKey[0] ^= 1;
    EXPECT_THROW(Crypto::DecryptAes128Cbc(out, otherKey, kIv), CryptoError);
    // Key and starting vector must both be exactly 16 bytes; one byte too few or too many is
    // refused, not filled up or cut.
    EXPECT_THROW(Crypto::EncryptAes128Cbc(kPlain, Bytes(15, 0), kIv), CryptoError);
    EXPECT_THROW(Crypto::EncryptAes128Cbc(kPlain, kKey, Bytes(17, 0)), CryptoError);
}

}  // namespace
