// Encrypted preferences as the store may hold them: any text as the stored value of an encrypted
// name, read back through every typed getter (a value that does not decrypt is the caller's error).

#include "FuzzTarget.h"
#include "engine/io/PreferenceStore.h"
#include "progress/Crypto.h"
#include "progress/SecurePrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::PreferenceStore store;  // in memory only: never opened
    SecurePrefs::SetStore(&store);
    const std::string text(AsText(data, size));
    store.SetString(SecurePrefs::Encrypt("gold"), text);
    try {
        (void)SecurePrefs::GetString("gold");
        (void)SecurePrefs::GetInt("gold");
        (void)SecurePrefs::GetLong("gold");
        (void)SecurePrefs::GetFloat("gold");
        (void)SecurePrefs::GetBool("gold");
    } catch (const CryptoError&) {
    }
    try {
        (void)SecurePrefs::Decrypt(text);
    } catch (const CryptoError&) {
    }
    store.DeleteAll();
    return 0;
}
