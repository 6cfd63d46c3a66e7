// The screen object: the mouse cursor shown over every form.
#pragma once

class TScreen {
public:
    int Cursor() const { return cursor_; }
    void SetCursor(int cursor);

private:
    int cursor_ = 0;
};

TScreen& Screen();
