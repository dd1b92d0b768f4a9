// Where the game's texts wrap: by the Unicode line-breaking rules, checked on the shipped text
// table's own Korean, Japanese and Chinese strings at the widths the screens give them. Korean wraps
// at spaces only; Japanese and Chinese may wrap between characters, but a line never starts with
// closing punctuation nor ends with opening punctuation.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/TextCodepoints.h"

namespace {

using namespace engine;

std::u32string U32(const std::string& s) {
    const auto v = text::DecodeUtf8(s);
    return {v.begin(), v.end()};
}

// The shipped table's texts of one column (1 English, 2 Korean, 3 Japanese, 4 and 5 Chinese),
// with "[[br]]" as the line break it stands for.
std::vector<std::string> TableColumn(int column) {
    std::ifstream in(std::string(TORELLO_DEFAULT_ASSETS_DIR) + "/tables/TextTbl.tsv");
    std::vector<std::string> out;
    std::string row;
    while (std::getline(in, row)) {
        if (row.rfind("//", 0) == 0 || row.rfind("KeyString", 0) == 0) continue;
        std::vector<std::string> cells;
        std::stringstream ss(row);
        for (std::string cell; std::getline(ss, cell, '\t');) cells.push_back(cell);
        if (static_cast<int>(cells.size()) <= column || cells[static_cast<size_t>(column)].empty()) continue;
        std::string t = cells[static_cast<size_t>(column)];
        for (size_t at; (at = t.find("[[br]]")) != std::string::npos;) t.replace(at, 6, "\n");
        out.push_back(t);
    }
    return out;
}

struct BreakCase {
    const char* text;
    std::vector<std::string> pieces;  // what the allowed breaks cut the text into
};

std::vector<std::string> Pieces(const std::string& s) {
    const auto chars = text::DecodeUtf8(s);
    const auto breaks = text::LineBreaks(chars);
    std::vector<std::string> out(1);
    for (size_t i = 0; i < chars.size(); ++i) {
        text::AppendUtf8(out.back(), chars[i]);
        if (breaks[i]) out.emplace_back();
    }
    return out;
}

TEST(LineBreaks, FollowTheUnicodeRulesWithKoreanWordsKeptWhole) {
    const BreakCase cases[] = {
        {"don't re-align", {"don't ", "re-", "align"}},
        {"운반대로 내려옵니다.", {"운반대로 ", "내려옵니다."}},
        {"링을 1개 더 실을 수 있습니다.", {"링을 ", "1개 ", "더 ", "실을 ", "수 ", "있습니다."}},
        {"リングが増えます。", {"リ", "ン", "グ", "が", "増", "え", "ま", "す。"}},
        {"「開始」を押す", {"「開", "始」", "を", "押", "す"}},
        {"提前显示“开始”，圆环。", {"提", "前", "显", "示", "“开", "始”，", "圆", "环。"}},
        {"", {""}},
    };
    for (const BreakCase& c : cases) EXPECT_EQ(Pieces(c.text), c.pieces) << c.text;
}

class TableWrapTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!FontLibrary::Instance().HasFonts() || !FontLibrary::Instance().HasGlyph(U'한'))
            GTEST_SKIP() << "no CJK font here";
    }
    static TextStyle Style(int width) {
        TextStyle st;
        st.pointSize = 24;
        st.maxWidth_px = width;
        return st;
    }
    // The widths the screens give a wrapped text, from a phone's narrow label to a wide window.
    static constexpr int kWidths[] = {160, 200, 240, 300, 360, 480};
};

// Every line of a Korean text ends where the text had a space (or a line break), unless one word
// alone is wider than the line.
TEST_F(TableWrapTest, KoreanWrapsOnlyAtSpaces) {
    const auto texts = TableColumn(2);
    ASSERT_GT(texts.size(), 50u);
    FontLibrary& fonts = FontLibrary::Instance();
    for (const std::string& t : texts) {
        const std::u32string all = U32(t);
        for (int width : kWidths) {
            const auto lines = fonts.WrapLines(t, Style(width));
            size_t at = 0;
            for (size_t k = 0; k < lines.size(); ++k) {
                const std::u32string line = U32(lines[k]);
                if (line.empty()) continue;
                while (at < all.size() && (all[at] == U' ' || all[at] == U'\n')) ++at;
                ASSERT_EQ(all.substr(at, line.size()), line) << t << " at " << width;
                at += line.size();
                if (k + 1 == lines.size() || at >= all.size()) continue;
                if (all[at] == U' ' || all[at] == U'\n') continue;
                // Inside a word: only a word wider than the line may be cut.
                const size_t from = all.find_last_of(U" \n", at - 1);
                const size_t to = all.find_first_of(U" \n", at);
                std::string word;
                for (char32_t c : all.substr(from == std::u32string::npos ? 0 : from + 1,
                                             (to == std::u32string::npos ? all.size() : to) -
                                                 (from == std::u32string::npos ? 0 : from + 1)))
                    text::AppendUtf8(word, c);
                EXPECT_GT(fonts.Measure(word, Style(0)).x, width)
                    << "'" << lines[k] << "' of '" << t << "' at " << width;
            }
        }
    }
}

// The words the player saw cut in two stay whole at every width.
TEST_F(TableWrapTest, TheTutorialsKoreanWordsStayWhole) {
    FontLibrary& fonts = FontLibrary::Instance();
    std::string joined;
    for (const std::string& t : TableColumn(2)) joined += t + "\n";
    for (const char* word : {"아래로", "운반대로", "사라집니다."}) {
        ASSERT_NE(joined.find(word), std::string::npos) << word;
        for (const std::string& t : TableColumn(2)) {
            if (t.find(word) == std::string::npos) continue;
            for (int width : kWidths) {
                bool whole = false;
                for (const std::string& line : fonts.WrapLines(t, Style(width)))
                    whole = whole || line.find(word) != std::string::npos;
                EXPECT_TRUE(whole) << word << " in '" << t << "' at " << width;
            }
        }
    }
}

// Japanese and Chinese lines fill the width (they break between characters) and never start with
// closing punctuation or end with opening punctuation.
TEST_F(TableWrapTest, JapaneseAndChineseNeverBreakBeforeClosingPunctuation) {
    const std::u32string closing = U"。、，．：；！？）」』】〕〉》”’・";
    const std::u32string opening = U"（「『【〔〈《“‘";
    FontLibrary& fonts = FontLibrary::Instance();
    int starts = 0;
    for (int column : {3, 4, 5}) {
        for (const std::string& t : TableColumn(column)) {
            for (int width : kWidths) {
                const auto lines = fonts.WrapLines(t, Style(width));
                for (size_t k = 0; k < lines.size(); ++k) {
                    const std::u32string line = U32(lines[k]);
                    if (line.empty()) continue;
                    if (k > 0) {
                        ++starts;
                        EXPECT_EQ(closing.find(line.front()), std::u32string::npos)
                            << "'" << lines[k] << "' of '" << t << "' at " << width;
                    }
                    if (k + 1 < lines.size()) {
                        EXPECT_EQ(opening.find(line.back()), std::u32string::npos)
                            << "'" << lines[k] << "' of '" << t << "' at " << width;
                    }
                    EXPECT_LE(fonts.Measure(lines[k], Style(0)).x, width) << lines[k];
                }
            }
        }
    }
    EXPECT_GT(starts, 100) << "the texts were wrapped at all";
}

}  // namespace
