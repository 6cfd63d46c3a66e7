// Qt keys as the virtual-key codes the layer knows.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "qt/KeyMapping.h"

namespace {

// One key event and the stroke expected from it. The name becomes the end of the test's name, so
// it has to be unique and made of letters and digits.
struct KeyCase {
    const char* name;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    Word key;
    TShiftState shift;
};

// gtest finds this by the parameter's namespace. Without it a failing row would be printed as raw
// bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyMappingTest : public ::testing::TestWithParam<KeyCase> {};

// The event is built by hand and handed straight to KeyStrokeOf, so no window, focus or event loop
// takes part.
TEST_P(KeyMappingTest, GivesTheVirtualKey) {
    const KeyCase& c = GetParam();
    const QKeyEvent event(QEvent::KeyPress, c.qtKey, c.modifiers);
    const QtKeys::TKeyStroke stroke = QtKeys::KeyStrokeOf(event);
    EXPECT_EQ(stroke.key, c.key);
    EXPECT_EQ(stroke.shift, c.shift);
}

const TShiftState kNone;
const TShiftState kShift(TShiftFlag::ssShift);

// Letters expect the capital's code with or without Shift; only the shift state differs. Backtab
// comes without a modifier, yet must give Tab with ssShift, so the mapping adds the Shift itself.
// Punctuation cannot pass through unchanged: Qt's comma is 0x2C, the expected code 0xBC. A key
// with no code gives 0.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyMappingTest,
    ::testing::Values(KeyCase{"Letter", Qt::Key_A, Qt::NoModifier, 'A', kNone},
                      KeyCase{"ShiftedLetter", Qt::Key_A, Qt::ShiftModifier, 'A', kShift},
                      KeyCase{"Digit", Qt::Key_7, Qt::NoModifier, '7', kNone},
                      KeyCase{"Tab", Qt::Key_Tab, Qt::NoModifier, vk::Tab, kNone},
                      KeyCase{"BacktabIsShiftTab", Qt::Key_Backtab, Qt::NoModifier, vk::Tab,
                              kShift},
                      KeyCase{"Return", Qt::Key_Return, Qt::NoModifier, vk::Return, kNone},
                      KeyCase{"Escape", Qt::Key_Escape, Qt::NoModifier, vk::Escape, kNone},
                      KeyCase{"Backspace", Qt::Key_Backspace, Qt::NoModifier, vk::Back, kNone},
                      KeyCase{"Delete", Qt::Key_Delete, Qt::NoModifier, vk::Delete, kNone},
                      KeyCase{"Left", Qt::Key_Left, Qt::NoModifier, vk::Left, kNone},
                      KeyCase{"Down", Qt::Key_Down, Qt::NoModifier, vk::Down, kNone},
                      KeyCase{"F1", Qt::Key_F1, Qt::NoModifier, vk::F1, kNone},
                      KeyCase{"F12", Qt::Key_F12, Qt::NoModifier, vk::F12, kNone},
                      KeyCase{"Comma", Qt::Key_Comma, Qt::NoModifier, 0xBC, kNone},
                      KeyCase{"Minus", Qt::Key_Minus, Qt::NoModifier, 0xBD, kNone},
                      KeyCase{"AccentedLetterHasNoCode", Qt::Key_Eacute, Qt::NoModifier, 0, kNone}),
    [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

}  // namespace
