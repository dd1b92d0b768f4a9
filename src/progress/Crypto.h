#pragma once
// Hexadecimal text, the MD5 and SHA-1 digests and the AES-128-CBC cipher (OpenSSL). Texts are
// taken as their UTF-8 bytes. Malformed input is raised as CryptoError.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class CryptoError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

class Crypto {
  public:
    using Bytes = std::vector<uint8_t>;

    // Two lower-case digits per byte, no separators.
    static std::string BytesToHexString(const Bytes& bytes);
    // Digit pairs of either case; a trailing odd digit is ignored; a pair that is not hexadecimal
    // raises CryptoError.
    static Bytes HexStringToBytes(std::string_view text);

    static Bytes ComputeMD5(const Bytes& bytes);
    static std::string ComputeMD5String(const Bytes& bytes);
    static std::string ComputeMD5String(std::string_view text);

    static Bytes ComputeSHA1(const Bytes& bytes);
    static std::string ComputeSHA1String(const Bytes& bytes);
    static std::string ComputeSHA1String(std::string_view text);

    // AES-128 in CBC mode with PKCS#7 padding. The key and the vector are 16 bytes each; a wrong
    // size, or a cipher text that does not decrypt (length, padding), raises CryptoError.
    static Bytes EncryptAes128Cbc(const Bytes& plain, const Bytes& key, const Bytes& iv);
    static Bytes DecryptAes128Cbc(const Bytes& cipher, const Bytes& key, const Bytes& iv);

    static Bytes ToBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }
};
