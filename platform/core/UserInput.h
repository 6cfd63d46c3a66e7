// The entry points through which user input reaches the layer. The Qt view and the robot both
// call these, so a test takes the path a person takes. Each runs inside the application's input
// boundary; input aimed at a form that does not take input now (another form is modal, or the form
// is hidden) is refused and returns false.
#pragma once

#include <QChar>
#include <QString>
#include <functional>

#include "Types.h"

class TControl;
class TWinControl;
class TForm;

namespace UserInput {

// The virtual-key code a keyboard gives for a typed character (0 when it has none of its own).
Word KeyCodeOf(QChar ch);

// Brings a form to the front as a click on its window would: it becomes the active form.
bool Activate(TForm& form);
// Gives the focus to a control as a mouse click on it would.
bool FocusByMouse(TWinControl& control);
// A key press (key down) sent to the active form, which routes it to its focused control.
bool KeyDown(Word key, TShiftState shift = {});
// A typed character sent to the active form.
bool Char(QChar ch);
// Types text character by character: for each, a key down and then the character.
bool TypeText(const QString& text);
// Clicks a control (a button, a radio button, a label); nothing happens when it is disabled.
bool Click(TControl& control);
bool DblClick(TControl& control);
// Any other gesture on a control of a form (a day of a calendar, a menu item, a spin button):
// runs it inside the boundary when the form takes input.
bool Gesture(TForm& form, const std::function<void()>& gesture);

}  // namespace UserInput
