// The table reader and every table loader, on any text: both separator rules, then each loader.

#include "FuzzTarget.h"
#include "data/CsvReader.h"
#include "data/ItemTable.h"
#include "data/LanguageTable.h"
#include "data/LevelTable.h"
#include "data/QuestTable.h"
#include "data/TextManager.h"
#include "kestrel/util/LogWrapper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = AsText(data, size);
    for (auto cso : {CsvReader::CSO_Default, CsvReader::CSO_Tab}) {
        // Fresh tables for each separator rule, so the second round does not meet rows of the
        // first.
        LanguageTable languages;
        LevelTable levels;
        ItemTable items;
        QuestTable quests;
        TextManager texts(languages);
        // The text manager is built on the language table, so it loads last, after that table has
        // read the same input.
        ITableLoader* loaders[] = {&languages, &levels, &items, &quests, &texts};
        for (ITableLoader* loader : loaders) {
            // Reading adds to the rows a reader already holds, so each loader gets a new one.
            CsvReader cr;
            if (!cr.ReadFromText(text, cso)) continue;
            (void)loader->LoadFromCsvReader(cr, "Fuzz");
        }
        (void)texts.GetText(1, text.substr(0, 40));
        CsvReader::ToSingle(text.substr(0, 24));
        CsvReader::ToInt32(text.substr(0, 24));
    }
    return 0;
}
