#pragma once
// A screen whose labels can switch language while it is open: it hands out every active
// translator among its own widgets, so that the language window can re-translate them.

#include <vector>

class UiTranslator;

class IUiTranslatorManager {
  public:
    virtual ~IUiTranslatorManager() = default;
    virtual std::vector<UiTranslator*> GetAllUiTranslator() = 0;
};
