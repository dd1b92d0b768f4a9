/*
 * Lists the names of the shown dialogs by giving each a sort key, its canvas sorting order and its
 * path in the hierarchy, and putting the largest key first.
 */
#include "shell/windows/DialogName.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace {

// Sibling indexes from the scene root down to `o`: their order is the drawing order.
std::vector<int> HierarchyPath(const engine::GameObject* o) {
    std::vector<int> path;
    // Collected from the object upwards, then reversed, because the comparison must begin at the
    // root.
    for (; o; o = o->parent()) path.push_back(o->GetSiblingIndex());
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

std::vector<std::string> ShownDialogs() {
    struct Shown {
        int sortingOrder;
        std::vector<int> path;
        std::string name;
    };
    std::vector<Shown> shown;
    for (DialogName* d : engine::FindObjectsOfType<DialogName>(false)) {
        const engine::GameObject& o = d->gameObject();
        const auto* canvas = o.GetComponentInParent<engine::Canvas>();
        shown.push_back({canvas ? canvas->sortingOrder : 0, HierarchyPath(&o), d->name});
    }
    std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        // Vectors compare element by element: {0, 3, 1} comes before {0, 2, 5}, and a nested {0,
        // 2, 1} before its parent {0, 2}.
        return a.path > b.path;
    });
    std::vector<std::string> names;
    for (const Shown& s : shown) names.push_back(s.name);
    return names;
}
