/*
 * Turns UTF-8 into code points and back, and marks where a line may end. LineBreaks reads the
 * script through LanguageOf, hands that language to libunibreak and then tightens the answer for
 * Korean. Its flags are indexed by code point, like the output of DecodeUtf8, not by byte. The
 * only state kept between calls is the library's one-time setup.
 */
#include "engine/render/TextCodepoints.h"

#include <linebreak.h>

#include <string_view>

namespace engine::text {

std::vector<char32_t> DecodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // These defaults cover a stray continuation byte or a sequence cut off by the end of the
        // string: it gives U+FFFD and uses up one byte, so the loop always moves on.
        char32_t cp = 0xFFFD;
        size_t n = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c >> 5) == 0x6 && i + 1 < s.size()) {
            // The masks also undo the sign extension of a signed char. For C3 A9: 0x03 << 6 is
            // 0xC0, and with 0x29 that makes 0xE9.
            cp = ((c & 0x1F) << 6) | (s[i + 1] & 0x3F);
            n = 2;
        } else if ((c >> 4) == 0xE && i + 2 < s.size()) {
            cp = ((c & 0x0F) << 12) | ((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F);
            n = 3;
        } else if ((c >> 3) == 0x1E && i + 3 < s.size()) {
            cp =
                ((c & 0x07) << 18) | ((s[i + 1] & 0x3F) << 12) | ((s[i + 2] & 0x3F) << 6) | (s[i + 3] & 0x3F);
            n = 4;
        }
        out.push_back(cp);
        i += n;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

namespace {

bool IsKana(char32_t c) {
    return (c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF) || (c >= 0xFF66 && c <= 0xFF9F);
}

bool IsHangul(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F) ||
           (c >= 0xA960 && c <= 0xA97F) || (c >= 0xD7B0 && c <= 0xD7FF);
}

bool IsHan(char32_t c) {
    return (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Kana decides at once, because Japanese text also holds ideographs. Hangul is weighed only after
// the whole text has been read, and it wins over ideographs. Null means that no language's own
// rules apply.
const char* LanguageOf(const std::vector<char32_t>& chars) {
    bool hangul = false, han = false;
    for (char32_t c : chars) {
        if (IsKana(c)) return "ja";
        hangul = hangul || IsHangul(c);
        han = han || IsHan(c);
    }
    if (hangul) return "ko";
    return han ? "zh" : nullptr;
}

}  // namespace

std::vector<bool> LineBreaks(const std::vector<char32_t>& chars) {
    // The static makes the library's setup run once, on the first call, even when several threads
    // arrive together.
    static const bool ready = (init_linebreak(), true);
    (void)ready;
    std::vector<bool> out(chars.size(), false);
    if (chars.empty()) return out;
    const std::vector<utf32_t> text(chars.begin(), chars.end());
    std::vector<char> brks(chars.size());
    const char* lang = LanguageOf(chars);
    set_linebreaks_utf32(text.data(), text.size(), lang, brks.data());
    const bool korean = lang && std::string_view(lang) == "ko";
    // Stopping one short leaves the last flag false and keeps chars[i + 1] in range. A forced
    // break counts here as a mere permission.
    for (size_t i = 0; i + 1 < chars.size(); ++i) {
        bool may = brks[i] == LINEBREAK_ALLOWBREAK || brks[i] == LINEBREAK_MUSTBREAK;
        if (may && korean) {
            // In "1개 더" the break between "1" and "개" is taken away, while the one after the space
            // stays, since there a is the space.
            const char32_t a = chars[i], b = chars[i + 1];
            // A Korean word runs up to its space: its particles, its numbers ("1개") and what
            // stands around it ("{0}점", "링(3)") stay on its line.
            if ((IsHangul(a) || IsHangul(b)) && a != ' ' && a != 0x3000) may = false;
        }
        out[i] = may;
    }
    return out;
}

bool IsCombining(char32_t c) {
    // U+0E32 and U+0E33 are left out on purpose: these Thai vowels take a place of their own in
    // the line.
    return (c == 0x0E31) || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E) ||
           (c >= 0x0300 && c <= 0x036F);
}

}  // namespace engine::text
