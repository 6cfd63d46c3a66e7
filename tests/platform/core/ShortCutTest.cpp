// Key combinations as resources write them, and the accelerators of captions.
#include <gtest/gtest.h>

#include "core/ShortCut.h"

namespace {

struct ShortCutCase {
    // Also becomes the test's name, so it must be unique and contain no spaces or punctuation.
    const char* name;
    QString text;
    bool caption;  // read as a caption's accelerator rather than a shortcut
    // Zero together with an empty shift means that the text yields no shortcut.
    Word key;
    TShiftState shift;
};

void PrintTo(const ShortCutCase& c, std::ostream* os) {
    *os << c.name;
}

class ShortCutTest : public ::testing::TestWithParam<ShortCutCase> {};

TEST_P(ShortCutTest, ReadsTheKeyAndItsModifiers) {
    const ShortCutCase& c = GetParam();
    const TShortCut read = c.caption ? TShortCut::OfCaption(c.text) : TShortCut::Parse(c.text);
    EXPECT_EQ(read.key, c.key);
    EXPECT_EQ(read.shift, c.shift);
    // Without a key there is nothing to match, so the checks below do not apply.
    if (c.key == 0) return;
    // A mouse button held down must not spoil the match, while flipping Shift must: Ctrl+Shift+A
    // is tried as Ctrl+A, and F2 as Shift+F2.
    EXPECT_TRUE(read.Matches(c.key, c.shift | TShiftFlag::ssLeft));
    EXPECT_FALSE(read.Matches(c.key, c.shift ^ TShiftFlag::ssShift));
}

// Letters are stored in upper case whatever the text has. Unreadable text also loses its
// modifiers, so "Ctrl+Enter" gives an empty shift. In "A&&B &Cancelar" the doubled ampersand is
// skipped as a pair, which makes C the accelerator and not B.
INSTANTIATE_TEST_SUITE_P(
    Texts, ShortCutTest,
    ::testing::Values(
        ShortCutCase{"CtrlShiftLetter", "Ctrl+Shift+A", false, 'A',
                     TShiftFlag::ssCtrl | TShiftFlag::ssShift},
        ShortCutCase{"FunctionKey", "F2", false, vk::F2, {}},
        ShortCutCase{"LowerCaseNames", "ctrl+g", false, 'G', TShiftFlag::ssCtrl},
        ShortCutCase{"Empty", "", false, 0, {}},
        ShortCutCase{"TwoKeysIsNone", "Ctrl+A+B", false, 0, {}},
        ShortCutCase{"UnknownKeyIsNone", "Ctrl+Enter", false, 0, {}},
        ShortCutCase{"CaptionAccelerator", "C&onfirmar", true, 'O', TShiftFlag::ssAlt},
        ShortCutCase{"DoubledAmpersandIsText", "A&&B &Cancelar", true, 'C', TShiftFlag::ssAlt},
        ShortCutCase{"CaptionWithoutAccelerator", "Confirmar", true, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
