#pragma once
// Kinds of items sold before a game. Only names and groups the item: its effect comes from the
// fields of its row.

#include <cstdint>

enum class ItemType : std::int32_t {
    None = 0,
    ShowNext = 1,
    MoverSkin = 2,
    DecSpeed = 3,
    SpecialTorus = 4,
    WaitTime = 5,
    Etc = 6
};

constexpr const char* ToString(ItemType value) {
    switch (value) {
        case ItemType::None:
            return "None";
        case ItemType::ShowNext:
            return "ShowNext";
        case ItemType::MoverSkin:
            return "MoverSkin";
        case ItemType::DecSpeed:
            return "DecSpeed";
        case ItemType::SpecialTorus:
            return "SpecialTorus";
        case ItemType::WaitTime:
            return "WaitTime";
        case ItemType::Etc:
            return "Etc";
    }
    return "Unknown";
}
