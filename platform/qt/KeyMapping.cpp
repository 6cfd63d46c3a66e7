#include "KeyMapping.h"

#include <QKeyEvent>
#include <array>
#include <utility>

#include "core/UserInput.h"

namespace QtKeys {

namespace {

// Keys whose code is not the Latin-1 value Qt gives them.
constexpr std::array<std::pair<int, Word>, 22> kNamedKeys{{
    {Qt::Key_Backspace, vk::Back},
    {Qt::Key_Tab, vk::Tab},
    {Qt::Key_Backtab, vk::Tab},
    {Qt::Key_Return, vk::Return},
    {Qt::Key_Enter, vk::Return},
    {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},
    {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},
    {Qt::Key_Escape, vk::Escape},
    {Qt::Key_Space, vk::Space},
    {Qt::Key_PageUp, 33},
    {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},
    {Qt::Key_Home, 36},
    {Qt::Key_Left, vk::Left},
    {Qt::Key_Up, vk::Up},
    {Qt::Key_Right, vk::Right},
    {Qt::Key_Down, vk::Down},
    {Qt::Key_Insert, 45},
    {Qt::Key_Delete, vk::Delete},
    {Qt::Key_Menu, 93},
}};

}  // namespace

Word VirtualKeyOf(int qtKey) {
    for (const auto& [qt, code] : kNamedKeys)
        if (qt == qtKey) return code;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return Word(vk::F1 + (qtKey - Qt::Key_F1));
    // Letters and digits: Qt's key is the upper-case character, as is the virtual-key code.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return Word(qtKey);
    // Punctuation on the main keyboard: the code a keyboard gives for the character.
    if (qtKey > Qt::Key_Space && qtKey < 0x100) return UserInput::KeyCodeOf(QChar(qtKey));
    return 0;
}

TShiftState ShiftOf(Qt::KeyboardModifiers modifiers) {
    TShiftState shift;
    if (modifiers & Qt::ShiftModifier) shift |= TShiftFlag::ssShift;
    if (modifiers & Qt::ControlModifier) shift |= TShiftFlag::ssCtrl;
    if (modifiers & Qt::AltModifier) shift |= TShiftFlag::ssAlt;
    return shift;
}

TKeyStroke KeyStrokeOf(const QKeyEvent& event) {
    TKeyStroke stroke{VirtualKeyOf(event.key()), ShiftOf(event.modifiers())};
    if (event.key() == Qt::Key_Backtab) stroke.shift |= TShiftFlag::ssShift;
    return stroke;
}

}  // namespace QtKeys
