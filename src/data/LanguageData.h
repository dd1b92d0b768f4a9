#pragma once
// One language the game speaks. Its code is both the slot of its texts in the text table and the
// value the settings store.

#include <cstdint>
#include <string>

class LanguageData {
  public:
    std::int32_t code_ = 0;
    // The language's own name, as the language window shows it.
    std::string language_;
    // The platform's name for the language; also the name of its column in the text table.
    std::string enumString_;
    bool enable_ = false;
};
