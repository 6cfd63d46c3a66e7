/*
 * Remembers the current cursor and notifies the application only when it changes.
 */
#include "Screen.h"

#include "Application.h"

void TScreen::SetCursor(int cursor) {
    if (cursor == cursor_) return;
    cursor_ = cursor;
    Application().NotifyCursor(cursor);
}

TScreen& Screen() {
    static TScreen screen;
    return screen;
}
