// Every label the menus and dialogs show has a real text in every language of the language
// table (never the raw key, never blank), and the SDK's own strings exist for each language.

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "ScreenFixture.h"
#include "data/TextManager.h"
#include "engine/io/Resources.h"
#include "shell/mainmenu/MainMenuCanvas.h"
#include "shell/mainmenu/MainMenuScene.h"
#include "shell/windows/WindowBuilders.h"

namespace {

// Gathers text keys from the built menu, the rating window, the item table and a short fixed list,
// then looks each one up in each language of the language table. A second test loads one JSON
// document per language and compares the SDK's language count with the table's. Both loop over the
// table, so a new language row is covered without a change here.
class TranslationsTest : public ScreenFixture {};

TEST_F(TranslationsTest, EveryMenuLabelHasATextInEveryLanguage) {
    BuildMainMenuCanvas(*canvasObj);
    BuildRatingWindow(*canvasObj);
    std::vector<std::string> keys;
    for (UiTranslator* t : canvasObj->GetComponentsInChildren<UiTranslator>(true))
        keys.push_back(t->keyString_);
    for (const ItemData& item : tables.ItemTbl().ItemList()) keys.push_back(item.description_);
    keys.insert(keys.end(), {"reward.title.ads", "reward.title.daily", "cloud.savedate"});
    // Guards against an empty pass: with no keys collected, the loops below would check nothing.
    ASSERT_GT(keys.size(), 30u);
    for (const LanguageData& lang : tables.LanguageTbl().LanguageList()) {
        for (const std::string& key : keys) {
            const std::string text = tables.TextTbl().GetText(lang.code_, key);
            EXPECT_FALSE(text.empty()) << key << " in " << lang.enumString_;
            EXPECT_NE(text, key) << key << " in " << lang.enumString_;
        }
    }
}

TEST_F(TranslationsTest, TheSdkStringsExistForEveryLanguageOfTheTable) {
    for (const LanguageData& lang : tables.LanguageTbl().LanguageList()) {
        const auto text = engine::Resources::Load("Localization/" + lang.enumString_);
        ASSERT_TRUE(text.has_value()) << lang.enumString_;
        // With the third argument false, malformed JSON gives a discarded value instead of an
        // exception, so is_object() fails with the language's name.
        const auto json = nlohmann::json::parse(*text, nullptr, false);
        ASSERT_TRUE(json.is_object()) << lang.enumString_;
        // Must come before the read below: a missing key would become a null there, and get would
        // throw.
        ASSERT_TRUE(json.contains("language.title")) << lang.enumString_;
        EXPECT_FALSE(json["language.title"].get<std::string>().empty());
    }
    EXPECT_EQ(Quillon::Kestrel::Util::Localization::Instance().Languages().size(),
              static_cast<size_t>(tables.LanguageTbl().Count()));
}

}  // namespace
