// Game data timings: start-up loading of the shipped tables, the CSV reader's throughput, and
// the text lookup every label and item description goes through.

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "data/CsvReader.h"
#include "data/LanguageTable.h"
#include "data/TableManager.h"
#include "data/TextManager.h"
#include "engine/io/Log.h"
#include "engine/io/Resources.h"
#include "kestrel/util/LogWrapper.h"

namespace {

void Quiet() {
    LogWrapper::Instance().SetExtLogFunc([](const std::string&) {});
    engine::Log::SetConsoleEnabled(false);
}

// All five shipped tables, as the game loads them at start-up (files read included).
void BM_LoadShippedTables(benchmark::State& state) {
    Quiet();
    engine::Resources::SetRoot(TORELLO_DEFAULT_ASSETS_DIR);
    for (auto _ : state) {
        TableManager tables;
        tables.LoadTables();
        benchmark::DoNotOptimize(tables.TextTbl());
    }
}
BENCHMARK(BM_LoadShippedTables)->Unit(benchmark::kMicrosecond);

// About 10 MB in the shape of a level table: numbers, names, a comment now and then, and a quoted
// text in every tenth row.
std::string SyntheticTable() {
    std::string text =
        "Difficulty\tLevel\tLines\tBucketCount\tBucketCapacity\tTorusKinds\tSpecialTorusPct\txSpeed\txScore\t"
        "ScorePerTorus\tGoldTorusGenDelay\tNote\n";
    const char* names[] = {"Easy", "Normal", "Hard"};
    for (int row = 0; text.size() < 10u * 1024u * 1024u; ++row) {
        if (row % 50 == 0) text += "// block " + std::to_string(row / 50) + "\n";
        text += fmt::format("{}\t{}\t{}\t{}\t{}\t{}\t{}\t{:.2f}\t{:.2f}\t{}\t{}\t{}\n", names[row % 3], row,
                            3 + row % 40, 3 + row % 5, 9 + row % 4, 2 + row % 5, row % 16,
                            0.5 + (row % 100) * 0.01, 1.0 + (row % 50) * 0.1, 10 + row % 3 * 5, 20 + row % 41,
                            row % 10 == 0 ? "\"Say \"\"hi\"\"\"" : "plain note");
    }
    return text;
}

void BM_CsvReaderSynthetic10MB(benchmark::State& state) {
    Quiet();
    const std::string text = SyntheticTable();
    for (auto _ : state) {
        CsvReader cr;
        if (!cr.ReadFromText(text, CsvReader::CSO_Default)) {
            state.SkipWithError("cannot read the table");
            break;
        }
        benchmark::DoNotOptimize(cr.Count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_CsvReaderSynthetic10MB)->Unit(benchmark::kMillisecond);

// A text table of the size the finished game has (a few hundred keys over four levels, eleven
// languages) and one four-segment lookup in it.
class TextFixture {
  public:
    TextFixture() {
        const char* languages[] = {"English",
                                   "Korean",
                                   "Japanese",
                                   "ChineseSimplified",
                                   "ChineseTraditional",
                                   "Spanish",
                                   "Portuguese",
                                   "French",
                                   "German",
                                   "Russian",
                                   "Italian"};
        std::string languageText = "Code\tLanguage\tEnumString\tEnable\n";
        std::string header = "KeyString";
        for (int i = 0; i < 11; ++i) {
            languageText += fmt::format("{}\t{}\t{}\tTrue\n", i + 1, languages[i], languages[i]);
            header += std::string("\t") + languages[i];
        }
        CsvReader lr;
        if (!lr.ReadFromText(languageText) || !languages_.LoadFromCsvReader(lr, "LanguageTbl"))
            throw std::runtime_error("the language table of the text benchmark cannot be loaded");

        std::string text = header + "\n";
        for (const char* area : {"ui", "item", "tutorial", "cloud", "reward"}) {
            for (const char* screen :
                 {"mainmenu", "stage", "gameover", "continue", "option", "language", "shop", "daily"}) {
                for (int group = 0; group < 3; ++group) {
                    for (int key = 0; key < 4; ++key) {
                        text += fmt::format("{}.{}.group{}.key{}", area, screen, group, key);
                        for (int l = 0; l < 11; ++l)
                            text += fmt::format("\tText {} of {} in {}", key, screen, l);
                        text += "\n";
                    }
                }
            }
        }
        CsvReader tr;
        if (!tr.ReadFromText(text, CsvReader::CSO_Tab) || !texts_.LoadFromCsvReader(tr, "TextTbl"))
            throw std::runtime_error("the text table of the text benchmark cannot be loaded");
    }
    const TextManager& Texts() const { return texts_; }

  private:
    LanguageTable languages_;
    TextManager texts_{languages_};
};

void BM_TextLookupFourSegments(benchmark::State& state) {
    Quiet();
    static const TextFixture fixture;
    const std::string key = "reward.daily.group2.key3";  // the last area, screen, group and key
    for (auto _ : state) {
        std::string text = fixture.Texts().GetText(8, key);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_TextLookupFourSegments);

}  // namespace
