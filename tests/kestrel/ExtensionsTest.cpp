/*
 * Exercises the dropdown and transform helpers on plain engine objects, checking both the change
 * they make and what they must leave alone. The dropdown part needs no runtime; the transform part
 * needs one because child removal completes only when a frame is stepped.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "kestrel/extensions/ExtensionDropdown.h"
#include "kestrel/extensions/ExtensionTransform.h"

using namespace engine;
using Quillon::Kestrel::Extensions::ExtensionDropdown;
using Quillon::Kestrel::Extensions::ExtensionTransform;

namespace {

TEST(ExtensionDropdown, SelectsByExactTextAndReadsBack) {
    DropdownModel d;
    EXPECT_EQ(ExtensionDropdown::GetValueText(d), "");
    d.options = {"English", "한국어", "English "};
    int changes = 0;
    d.onValueChanged.Subscribe([&](int) { ++changes; });
    ExtensionDropdown::SetValue(d, "한국어");
    EXPECT_EQ(d.value, 1);
    // Case differs, so nothing matches: the value stays 1 and no second change is raised.
    ExtensionDropdown::SetValue(d, "english");
    EXPECT_EQ(d.value, 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(ExtensionDropdown::GetValueText(d), "한국어");
    // With three options the last index is 2, so 3 is out of range and reads as empty text.
    d.value = 3;
    EXPECT_EQ(ExtensionDropdown::GetValueText(d), "");
}

TEST(ExtensionTransform, RotationKeepsOtherAnglesAndChildrenGoAtFrameEnd) {
    Runtime rt;
    GameObject* parent = GameObject::Create("parent");
    parent->transform().SetLocalEulerAngles({10, 20, 30});
    ExtensionTransform::SetLocalRotateZ(parent->transform(), 45);
    EXPECT_EQ(parent->transform().LocalEulerAngles(), (Vector3{10, 20, 45}));
    ExtensionTransform::SetLocalScale(parent->transform(), 2);
    EXPECT_EQ(parent->transform().LocalScale(), (Vector3{2, 2, 2}));
    GameObject::Create("a", parent);
    GameObject::Create("b", parent);
    ExtensionTransform::RemoveAllChildren(parent->transform());
    // Removal is deferred: both children still count until the step ends.
    EXPECT_EQ(parent->ChildCount(), 2u);
    rt.Step(0.1);
    EXPECT_EQ(parent->ChildCount(), 0u);
}

}  // namespace
