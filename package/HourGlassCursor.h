// The launchers' cursor: the hourglass while a form is created and shown, the default cursor once
// the launcher ends, whether it returns or an exception passes through it unchanged.
#pragma once

class THourGlassCursor {
public:
    THourGlassCursor();
    ~THourGlassCursor();
    THourGlassCursor(const THourGlassCursor&) = delete;
    THourGlassCursor& operator=(const THourGlassCursor&) = delete;
};
