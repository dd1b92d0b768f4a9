/*
 * Converts bytes to and from hexadecimal text and wraps OpenSSL's digests and cipher, turning its
 * failure codes into CryptoError. Encryption and decryption share RunCipher, which makes a fresh
 * context for each call. The digests instead go through two long-lived SharedDigest objects, one
 * per algorithm, and their string forms pass the result on to BytesToHexString.
 */
#include "progress/Crypto.h"

#include <openssl/evp.h>

#include <memory>
#include <mutex>

namespace {

struct CipherContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

Crypto::Bytes RunCipher(bool encrypt, const Crypto::Bytes& input, const Crypto::Bytes& key,
                        const Crypto::Bytes& iv) {
    // Checked up front because OpenSSL gets bare pointers and would read 16 bytes from each,
    // whatever the vectors hold.
    if (key.size() != 16 || iv.size() != 16)
        throw CryptoError("AES-128 needs a 16-byte key and a 16-byte vector");
    std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key.data(), iv.data(),
                                  encrypt ? 1 : 0) != 1) {
        throw CryptoError("the cipher could not be set up");
    }
    // Padding adds 1 to 16 bytes, so a 5-byte plain text becomes 16 bytes and a 16-byte one
    // becomes 32. One spare block covers the longest case in both directions.
    Crypto::Bytes output(input.size() + 16);
    int written = 0;
    int last = 0;
    // Update writes whole blocks and Final appends the rest behind them. Encrypting 20 bytes gives
    // 16 from Update and 16 from Final, so the 36-byte buffer is cut to 32. When decrypting, Final
    // is also where bad padding shows.
    if (EVP_CipherUpdate(ctx.get(), output.data(), &written, input.data(), static_cast<int>(input.size())) !=
            1 ||
        EVP_CipherFinal_ex(ctx.get(), output.data() + written, &last) != 1) {
        throw CryptoError(encrypt ? "encryption failed"
                                  : "the text does not decrypt (wrong length or padding)");
    }
    output.resize(static_cast<size_t>(written + last));
    return output;
}

struct DigestContextDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// One context per algorithm, made on first use and reused; the lock keeps a second thread (the
// web cache's worker) from sharing it mid-digest.
class SharedDigest {
  public:
    // The algorithm description belongs to OpenSSL; this class owns only the context.
    explicit SharedDigest(const EVP_MD* md) : md_(md) {}

    Crypto::Bytes Compute(const uint8_t* data, size_t size) {
        std::lock_guard lock(mutex_);
        // If the allocation fails, the pointer stays null, the check below throws, and the next
        // call tries again.
        if (!ctx_) ctx_.reset(EVP_MD_CTX_new());
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        // Init starts the reused context afresh, so nothing of an earlier digest, even one that
        // failed halfway, gets into this one.
        if (!ctx_ || EVP_DigestInit_ex(ctx_.get(), md_, nullptr) != 1 ||
            EVP_DigestUpdate(ctx_.get(), data, size) != 1 ||
            EVP_DigestFinal_ex(ctx_.get(), digest, &length) != 1) {
            throw CryptoError("digest failed");
        }
        // The buffer fits OpenSSL's longest digest; length cuts it to 16 bytes for MD5 and 20 for
        // SHA-1.
        return Crypto::Bytes(digest, digest + length);
    }

  private:
    const EVP_MD* md_;
    std::unique_ptr<EVP_MD_CTX, DigestContextDeleter> ctx_;
    std::mutex mutex_;
};

SharedDigest& md5() {
    // A function-local static is initialised once even when two threads arrive together, so both
    // get the same lock.
    static SharedDigest digest(EVP_md5());
    return digest;
}

SharedDigest& sha1() {
    static SharedDigest digest(EVP_sha1());
    return digest;
}

// Gives 0 to 15, or -1 for a character that is no digit, which the caller has to test before
// shifting.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string Crypto::BytesToHexString(const Bytes& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // The high half goes first: 0xAF gives 'a', then 'f'.
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0x0f]);
    }
    return text;
}

Crypto::Bytes Crypto::HexStringToBytes(std::string_view text) {
    Bytes bytes;
    bytes.reserve(text.size() / 2);
    // Testing i + 1 keeps the second digit inside the text: "abc" yields the single byte 0xab, and
    // an empty text yields no bytes.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0) {
            throw CryptoError("not a hexadecimal text: the digits at position " + std::to_string(i) +
                              " are not hexadecimal");
        }
        // "3f" becomes 3 << 4 | 15, which is 63.
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return bytes;
}

Crypto::Bytes Crypto::ComputeMD5(const Bytes& bytes) {
    return md5().Compute(bytes.data(), bytes.size());
}

std::string Crypto::ComputeMD5String(const Bytes& bytes) {
    return BytesToHexString(ComputeMD5(bytes));
}

std::string Crypto::ComputeMD5String(std::string_view text) {
    return BytesToHexString(md5().Compute(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

Crypto::Bytes Crypto::ComputeSHA1(const Bytes& bytes) {
    return sha1().Compute(bytes.data(), bytes.size());
}

std::string Crypto::ComputeSHA1String(const Bytes& bytes) {
    return BytesToHexString(ComputeSHA1(bytes));
}

std::string Crypto::ComputeSHA1String(std::string_view text) {
    return BytesToHexString(sha1().Compute(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

Crypto::Bytes Crypto::EncryptAes128Cbc(const Bytes& plain, const Bytes& key, const Bytes& iv) {
    return RunCipher(true, plain, key, iv);
}

Crypto::Bytes Crypto::DecryptAes128Cbc(const Bytes& cipher, const Bytes& key, const Bytes& iv) {
    return RunCipher(false, cipher, key, iv);
}
