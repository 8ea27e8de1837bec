// Both joysticks keep every field and operation name the scenes and bindings use,
// the shared state included, each exactly once.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/registry.h"

namespace {

// Takes its argument by value, so the caller's list keeps its order. Sorting makes the comparison
// independent of declaration order, yet keeps duplicates, which a std::set would drop: a name
// registered twice makes the list longer and fails the test.
std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// Copies just the names out of the registered field entries, so the test says nothing about field
// types or about the order of registration.
std::vector<std::string> fieldNames(const eng::ClassInfo& info) {
    std::vector<std::string> out;
    for (const auto& f : info.fields) out.push_back(f.name);
    return sorted(out);
}

std::vector<std::string> opNames(const eng::ClassInfo& info) {
    std::vector<std::string> out;
    for (const auto& o : info.ops) out.push_back(o.name);
    return sorted(out);
}

TEST(JoystickNames, BothClassesKeepTheirNames) {
    struct Case {
        const char* className;
        std::vector<std::string> fields, ops;
    };
    // These lists are the full contract for each class. Adding, removing or renaming a registered
    // field or operation needs the same change here, while the order within a list is free.
    const Case cases[] = {
        {"PlayerJoyStick",
         {"player",
          "controller",
          "speed",
          "isMovingBackWard",
          "jumpAnimation",
          "playerSpeed",
          "maxJoyDelta",
          "joystickOrigionalpos",
          "joyDelta",
          "waterfall",
          "joyTrans",
          "isJoyStickTouched",
          "touchToWatch",
          "distanceSpeed",
          "AnimationClipsIdle",
          "AnimationClipsWalk",
          "animIndex",
          "mAudioScript",
          "isJumping",
          "once",
          "previous_State_ani",
          "isAttacking",
          "once_ani",
          "IsAttack",
          "AttackButton",
          "water_splash",
          "AttackShark",
          "AttackShark_back",
          "shark_backgrd"},
         {"moveJoyStick", "moveHorseWithRotation", "runIdleAnim", "runWalkAnim", "isAttacking_call_anim",
          "PauseForAttack", "isJumping_call_anim", "pointerup", "Pause", "call_jump_animation",
          "Splash_on_of", "call_attack_animation", "Wait_For_jump", "PauseForAMovement", "Enable_Shark4"}},
        {"PlayerJoyStickMouse",
         {"player",
          "isMovingBackWard",
          "speed",
          "playerSpeed",
          "maxJoyDelta",
          "joystickOrigionalpos",
          "joyDelta",
          "joyTrans",
          "isJoyStickTouched",
          "distanceSpeed",
          "AnimationClipsIdle",
          "AnimationClipsWalk",
          "jumpAnimation",
          "animIndex",
          "TouchPosition",
          "controller",
          "fingerId",
          "mAudioScript",
          "isJumping",
          "once",
          "isAttacking",
          "once_ani",
          "previous_State_ani"},
         {"moveJoyStick", "moveHorseWithRotation", "runIdleAnim", "runWalkAnim", "isJumping_call_anim",
          "isAttacking_call_anim", "pointerup", "call_attack_animation", "Wait_For_jump",
          "call_jump_animation"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        // The lookup is by the registered string, not the C++ type, so it relies on main having
        // registered the game's classes before the tests run.
        const eng::ClassInfo* info = eng::Registry::global().find(c.className);
        // An assertion rather than an expectation, because info is dereferenced just below. A
        // class that isn't found ends the whole test, so the cases after it aren't checked.
        ASSERT_NE(info, nullptr);
        // Whole-list equality catches a missing name, an extra one and a repeated one alike. With
        // "speed" registered twice, for example, the sorted list would hold it side by side and no
        // longer match.
        EXPECT_EQ(fieldNames(*info), sorted(c.fields));
        EXPECT_EQ(opNames(*info), sorted(c.ops));
    }
}

}  // namespace
