// gtest first: FINAL CUT pulls in linux/keyboard.h, whose macros break sys/wait.h.
#include <gtest/gtest.h>

#include "shell/numinp.h"

using finalcut::FKey;
using numinput::EditState;

namespace {

// Keys that edit, move or leave the field must get through whatever the line holds, or the user
// could be stuck in it. Some of them, such as Escape and Tab, have control codes of their own and
// still must not be taken for typed characters.
TEST(Numinp, EditingAndCharacterlessKeysAlwaysPass) {
    const FKey passing[] = {FKey::Escape, FKey::Backspace, FKey::Erase, FKey::Back_tab,
                            FKey::Tab,    FKey::Return,    FKey::Enter, FKey::Left,
                            FKey::Right,  FKey::Home,      FKey::End,   FKey::Del_char,
                            FKey::Up,     FKey::Down,      FKey::F1,    FKey::Meta_x};
    const EditState full{"-146.9", 6, 0};
    // Each class is tried with every key, as the rule doesn't depend on the class.
    for (char charClass : {'f', 'd', 'u'})
        for (FKey key : passing)
            EXPECT_TRUE(numinput::passesKeyFilter(charClass, key, full))
                << "class " << charClass << " key " << static_cast<uint32_t>(key);
}

TEST(Numinp, KeysWithCharactersAreFiltered) {
    // The line already holds a point, and class 'f' refuses another.
    const EditState line{"146.9", 5, 0};
    struct KeyCase {
        char charClass;
        FKey key;
        bool passes;
    };
    // Ctrl_y is a control code outside the editing keys, so the numeric classes refuse it like a
    // letter. Class 'x' lets through both Ctrl_y and the letter that 'f' refuses.
    const KeyCase cases[] = {
        {'f', FKey::Digit_7, true},    {'f', FKey::a, false},          {'f', FKey::Space, false},
        {'f', FKey::Full_stop, false}, {'f', FKey::Ctrl_y, false},     {'d', FKey::Ctrl_y, false},
        {'u', FKey::Ctrl_y, false},    {'u', FKey::Minus_sign, false}, {'x', FKey::Ctrl_y, true},
        {'x', FKey::a, true},
    };
    for (const KeyCase& c : cases)
        EXPECT_EQ(numinput::passesKeyFilter(c.charClass, c.key, line), c.passes)
            << "class " << c.charClass << " key " << static_cast<uint32_t>(c.key);
}

}  // namespace
