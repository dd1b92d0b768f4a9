/*
 * Finds a key's text through one shared source and puts it on the object's label. The short
 * GetString asks the source for the language codes on every call, so a changed setting counts from
 * the next lookup, and passes them to the longer overload, which picks the language. Format and
 * Translate both go through it.
 */
#include "data/UiTranslator.h"

#include <span>
#include <utility>

#include "data/TextManager.h"
#include "engine/core/GameObject.h"
#include "engine/io/Log.h"
#include "engine/ui/Text.h"

namespace {

UiTranslator::Source& CurrentSource() {
    // Built on first use with a null table. It keeps only a pointer to the table, which must stay
    // alive while lookups can still happen.
    static UiTranslator::Source source;
    return source;
}

}  // namespace

void UiTranslator::SetSource(Source source) {
    CurrentSource() = std::move(source);
}

std::string UiTranslator::GetString(std::string_view keyString, int lc) {
    const Source& source = CurrentSource();
    if (!source.textTbl) return std::string(keyString);
    // With no language bound the code is 0, which HasLanguage refuses, so the default language is
    // used.
    const int language = source.language ? source.language() : 0;
    const int defaultLanguage = source.defaultLanguage ? source.defaultLanguage() : 1;
    return GetString(*source.textTbl, keyString, lc, language, defaultLanguage);
}

std::string UiTranslator::Format(std::string_view keyString,
                                 std::initializer_list<engine::FormatValue> args) {
    const std::span<const engine::FormatValue> values(args.begin(), args.size());
    const engine::FormatResult shown = engine::CompositeFormat(GetString(keyString, 0), values);
    if (shown.Ok()) return shown.text;
    engine::Log::Error("UiTranslator.Format(" + std::string(keyString) + ") " + shown.message);
    const Source& source = CurrentSource();
    const int defaultLanguage = source.defaultLanguage ? source.defaultLanguage() : 1;
    // The same values are tried on the default language's text; if that fails too, the bare key is
    // shown.
    const engine::FormatResult fallback =
        engine::CompositeFormat(GetString(keyString, defaultLanguage), values);
    return fallback.Ok() ? fallback.text : std::string(keyString);
}

std::string UiTranslator::GetString(const TextManager& textTbl, std::string_view keyString, int lc,
                                    int language, int defaultLanguage) {
    if (lc == 0) lc = language;
    // A code the language table does not have (a later build dropped its row, an older build does
    // not know it yet) reads as the default language, never as the raw keys.
    if (!textTbl.HasLanguage(lc)) lc = defaultLanguage;
    std::string text = textTbl.GetText(lc, keyString);
    // An unknown key has already come back as itself here, so empty means a known key whose cell
    // in this language was blank.
    if (text.empty()) text = textTbl.GetText(defaultLanguage, keyString);
    if (text.empty()) return std::string(keyString);
    return text;
}

void UiTranslator::Translate() {
    if (keyString_.empty()) return;
    auto* label = GetComponent<engine::Text>();
    if (!label) return;
    label->text = GetString(keyString_, 0);
}

void UiTranslator::SetKey(std::string keyString) {
    keyString_ = std::move(keyString);
    Translate();
}

void UiTranslator::OnEnable() {
    Translate();
}
