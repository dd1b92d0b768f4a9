// Encrypted preferences in a real preference store file.

#include "progress/SecurePrefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/io/PreferenceStore.h"
#include "progress/Crypto.h"
#include "support/TempDir.h"

namespace {

// Stores typed values under encrypted names and checks what comes back through SecurePrefs as well
// as what really lies in the file. SecurePrefs is used through static calls on one store, which
// SetUp attaches and TearDown detaches. Values are set first and reach the file with Save, so
// tests call Save before they look at the rows or the raw bytes. Rows reads the table with SQLite
// directly and so bypasses both the decryption and the store class.
class SecurePrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir.Path().empty());
        ASSERT_TRUE(store.Open(File()));
        SecurePrefs::SetStore(&store);
    }
    // The store is a member of the test object, while the static pointer to it would outlive the
    // test, so it is taken away before the object is destroyed.
    void TearDown() override { SecurePrefs::SetStore(nullptr); }

    std::string File() const { return dir / "prefs.sqlite3"; }

    // What the file holds, read with SQLite itself: key -> value text.
    std::vector<std::pair<std::string, std::string>> Rows() const {
        std::vector<std::pair<std::string, std::string>> rows;
        sqlite3* db = nullptr;
        // Opening read-only makes sure that looking at the file can neither create nor change it.
        if (sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) return rows;
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, value FROM prefs ORDER BY key", -1, &st, nullptr);
        // If preparing the statement failed, st is null and the loop is skipped. Finalizing a null
        // statement below does nothing.
        while (st && sqlite3_step(st) == SQLITE_ROW) {
            const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            const auto* v = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            // SQLite returns a null pointer for an SQL NULL, and a std::string must not be built
            // from one. The text must also be copied here, because the next step invalidates it.
            rows.emplace_back(k ? k : "", v ? v : "");
        }
        // The statement goes before the connection, since sqlite3_close refuses to close while a
        // statement is still open.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return rows;
    }

    // Declared before the store, so the store is destroyed first and its file is no longer in use
    // when dir goes.
    testsupport::TempDir dir;
    engine::PreferenceStore store;
};

TEST_F(SecurePrefsTest, EncryptionIsDeterministicHexadecimalOfWholeBlocks) {
    // Equal input must give equal output because names are encrypted too: a value is found again
    // by encrypting its name and looking that text up.
    EXPECT_EQ(SecurePrefs::Encrypt("gold"), SecurePrefs::Encrypt("gold"));
    EXPECT_NE(SecurePrefs::Encrypt("gold"), SecurePrefs::Encrypt("Gold"));
    EXPECT_EQ(SecurePrefs::Encrypt("").size(), 32u);
    // Padding is added even when the text fills a block. Fifteen bytes pad to 16 and give 32
    // digits, while 16 bytes need a second block and give 64.
    EXPECT_EQ(SecurePrefs::Encrypt(std::string(15, 'x')).size(), 32u);
    EXPECT_EQ(SecurePrefs::Encrypt(std::string(16, 'x')).size(), 64u);
    EXPECT_EQ(SecurePrefs::Encrypt("한국어").size(), 32u);  // nine UTF-8 bytes
    const std::string text = SecurePrefs::Encrypt("scorehigheasy");
    EXPECT_EQ(text.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(SecurePrefs::Decrypt(text), "scorehigheasy");
    EXPECT_EQ(SecurePrefs::Decrypt(SecurePrefs::Encrypt("한국어")), "한국어");
}

// The key and vector are set as 32 hexadecimal digits; the older form of 16 characters gives the
// same bytes, so a store written by a build configured either way reads the same.
TEST(SecurePrefsSetting, HexadecimalAndCharacterFormsGiveTheSameBytes) {
    EXPECT_EQ(SecurePrefs::CipherSettingBytes("546f72656c6c6f4465764b6579313662"),
              SecurePrefs::CipherSettingBytes("TorelloDevKey16b"));
    // This pair also shows that capital hexadecimal digits are accepted.
    EXPECT_EQ(SecurePrefs::CipherSettingBytes("546F72656C6C6F446576495631366279"),
              SecurePrefs::CipherSettingBytes("TorelloDevIV16by"));
    // A setting that fits neither form gives an empty result. The first has four characters, and
    // the second has the right length but ends in a letter that is not a hexadecimal digit.
    EXPECT_EQ(SecurePrefs::CipherSettingBytes("00ff").size(), 0u);
    EXPECT_EQ(SecurePrefs::CipherSettingBytes("546f72656c6c6f4465764b657931366g").size(), 0u);
}

TEST_F(SecurePrefsTest, EveryTypeRoundTripsThroughTheFile) {
    SecurePrefs::SetString("name", "Torello player");
    SecurePrefs::SetInt("gold", 1234);
    SecurePrefs::SetInt("debt", -56);
    SecurePrefs::SetInt("max", std::numeric_limits<int32_t>::max());
    // The shift binds tighter than the bitwise or, so this is 2 to the power 62 with lower bits
    // added, a value that needs the full 64-bit path.
    SecurePrefs::SetLong("date", int64_t{1} << 62 | 638'500'000'000'000'000);
    SecurePrefs::SetFloat("volume", 0.75f);
    // A text with six fixed decimals would turn this into 0, so it checks that small numbers keep
    // their significant digits.
    SecurePrefs::SetFloat("tiny", 1.5e-7f);
    SecurePrefs::SetBool("rated", true);
    SecurePrefs::SetBool("muted", false);
    ASSERT_TRUE(SecurePrefs::Save());

    // A second store opened on the same file can know just what Save wrote there, so the reads
    // below do not depend on the first store's memory.
    engine::PreferenceStore reopened;
    ASSERT_TRUE(reopened.Open(File()));
    SecurePrefs::SetStore(&reopened);
    EXPECT_EQ(SecurePrefs::GetString("name", "?"), "Torello player");
    EXPECT_EQ(SecurePrefs::GetInt("gold", 0), 1234);
    EXPECT_EQ(SecurePrefs::GetInt("debt", 0), -56);
    EXPECT_EQ(SecurePrefs::GetInt("max", 0), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(SecurePrefs::GetLong("date", 0), int64_t{1} << 62 | 638'500'000'000'000'000);
    EXPECT_FLOAT_EQ(SecurePrefs::GetFloat("volume", 0.0f), 0.75f);
    EXPECT_FLOAT_EQ(SecurePrefs::GetFloat("tiny", 0.0f), 1.5e-7f);
    EXPECT_TRUE(SecurePrefs::GetBool("rated", false));
    EXPECT_FALSE(SecurePrefs::GetBool("muted", true));
    // The stored texts are the decimal forms.
    EXPECT_EQ(SecurePrefs::GetSecureValue("debt"), "-56");
    EXPECT_EQ(SecurePrefs::GetSecureValue("volume"), "0.75");
    EXPECT_EQ(SecurePrefs::GetSecureValue("rated"), "1");
}

TEST_F(SecurePrefsTest, NeitherNamesNorValuesAppearInTheClear) {
    SecurePrefs::SetString("secretname", "secretvalue");
    SecurePrefs::SetInt("gold", 777);
    ASSERT_TRUE(SecurePrefs::Save());
    const std::string file = testsupport::ReadFile(File());
    EXPECT_EQ(file.find("secretname"), std::string::npos);
    EXPECT_EQ(file.find("secretvalue"), std::string::npos);
    // One block of 16 bytes is 32 digits, so encrypted text has a length divisible by 32.
    for (const auto& [key, value] : Rows()) {
        EXPECT_EQ(key.size() % 32, 0u) << key;
        EXPECT_EQ(value.size() % 32, 0u) << value;
    }
}

TEST_F(SecurePrefsTest, SettingANameTwiceLeavesOneEntry) {
    SecurePrefs::SetInt("gold", 1);
    SecurePrefs::SetInt("gold", 2);
    // The type is not part of the stored name, so a text replaces an integer set under the same
    // name.
    SecurePrefs::SetString("gold", "three");
    ASSERT_TRUE(SecurePrefs::Save());
    // Writing again after a Save must update the row already in the file, not add another one
    // beside it.
    SecurePrefs::SetInt("gold", 4);
    ASSERT_TRUE(SecurePrefs::Save());
    const auto rows = Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].first, SecurePrefs::Encrypt("gold"));
    EXPECT_EQ(rows[0].second, SecurePrefs::Encrypt("4"));
}

TEST_F(SecurePrefsTest, AbsentEmptyOrUnparsableValuesGiveTheDefault) {
    EXPECT_EQ(SecurePrefs::GetInt("never", 9), 9);
    EXPECT_EQ(SecurePrefs::GetLong("never", -9), -9);
    EXPECT_FLOAT_EQ(SecurePrefs::GetFloat("never", 2.5f), 2.5f);
    EXPECT_TRUE(SecurePrefs::GetBool("never", true));
    EXPECT_EQ(SecurePrefs::GetString("never", "dflt"), "dflt");
    EXPECT_EQ(SecurePrefs::GetSecureValue("never"), std::nullopt);

    SecurePrefs::SetString("k", "x");
    // A value that is present but not a number is treated like an absent one: the caller gets the
    // default and no exception.
    EXPECT_EQ(SecurePrefs::GetInt("k", 7), 7);
    EXPECT_EQ(SecurePrefs::GetLong("k", 7), 7);
    EXPECT_FLOAT_EQ(SecurePrefs::GetFloat("k", 7.0f), 7.0f);
    EXPECT_FALSE(SecurePrefs::GetBool("k", false));
    SecurePrefs::SetString("big", "99999999999");
    EXPECT_EQ(SecurePrefs::GetInt("big", 3), 3);  // past the 32-bit range
    // The same text suits the wider type: 99999999999 is above 2147483647 but well within 64 bits.
    EXPECT_EQ(SecurePrefs::GetLong("big", 3), 99'999'999'999);
    SecurePrefs::SetString("partly", "12abc");
    // The whole text has to be a number. Reading the leading 12 and ignoring the rest would be
    // wrong here.
    EXPECT_EQ(SecurePrefs::GetInt("partly", 3), 3);

    SecurePrefs::SetString("empty", "");
    // HasKey and the getters differ for an empty value: the entry exists, yet reading it gives the
    // default.
    EXPECT_TRUE(SecurePrefs::HasKey("empty"));
    EXPECT_EQ(SecurePrefs::GetString("empty", "dflt"), "dflt");
    EXPECT_EQ(SecurePrefs::GetInt("empty", 5), 5);
}

TEST_F(SecurePrefsTest, AnyStoredIntegerButZeroReadsAsTrue) {
    SecurePrefs::SetInt("flag", 5);
    EXPECT_TRUE(SecurePrefs::GetBool("flag", false));
    SecurePrefs::SetInt("flag", 0);
    // The default is true here, so a false answer shows that a stored 0 counts as a value and not
    // as a missing one.
    EXPECT_FALSE(SecurePrefs::GetBool("flag", true));
}

TEST_F(SecurePrefsTest, DeleteKeyAndDeleteAll) {
    SecurePrefs::SetBool("k", true);
    EXPECT_TRUE(SecurePrefs::HasKey("k"));
    EXPECT_TRUE(SecurePrefs::GetBool("k", false));
    SecurePrefs::DeleteKey("k");
    EXPECT_FALSE(SecurePrefs::HasKey("k"));
    EXPECT_FALSE(SecurePrefs::GetBool("k", false));

    store.SetString("player", "{}");  // a plain entry goes too
    SecurePrefs::SetInt("gold", 3);
    // Saved first so that the deletion has rows in the file to remove. The Save after DeleteAll is
    // what carries the deletion to that file.
    ASSERT_TRUE(SecurePrefs::Save());
    SecurePrefs::DeleteAll();
    ASSERT_TRUE(SecurePrefs::Save());
    EXPECT_FALSE(SecurePrefs::HasKey("gold"));
    EXPECT_TRUE(Rows().empty());
}

TEST_F(SecurePrefsTest, AStoredTextThatDoesNotDecryptIsAnErrorForTheCaller) {
    // The name is encrypted by hand so that SecurePrefs finds the entry, while the value is
    // planted raw. Unlike a text that decrypts but is no number, this one throws and does not fall
    // back to the default.
    store.SetString(SecurePrefs::Encrypt("hand"), "not hex at all");
    EXPECT_THROW(SecurePrefs::GetInt("hand", 1), CryptoError);
    store.SetString(SecurePrefs::Encrypt("hand"), "00112233");  // hexadecimal, but no whole block
    EXPECT_THROW(SecurePrefs::GetString("hand", "d"), CryptoError);
    EXPECT_THROW(SecurePrefs::Decrypt("zz"), CryptoError);
}

}  // namespace
