// A control's font; changes are announced through the owning control.
#pragma once

#include <QString>
#include <functional>

#include "Types.h"

// Holds a font's attributes and calls OnChange when a setter really alters one, so the owner hears
// of edits made through a plain TFont reference.
class TFont {
public:
    const QString& Name() const { return name_; }
    int Height() const { return height_; }  // negative: character height in pixels
    int Size() const { return size_; }
    bool Bold() const { return bold_; }
    TColor Color() const { return color_; }

    void SetName(const QString& v) { Set(name_, v); }
    void SetHeight(int v) { Set(height_, v); }
    void SetSize(int v) { Set(size_, v); }
    void SetBold(bool v) { Set(bold_, v); }
    void SetColor(TColor v) { Set(color_, v); }

    std::function<void()> OnChange;

private:
    template <class T>
    void Set(T& field, const T& value) {
        // Equal values stop here, so applying the same font twice announces nothing.
        if (field == value) return;
        field = value;
        // Called after the field is stored, so the listener reads the new value.
        if (OnChange) OnChange();
    }

    QString name_ = QStringLiteral("MS Sans Serif");
    int height_ = -11;
    int size_ = 8;
    bool bold_ = false;
    TColor color_ = clWindowText;
};
