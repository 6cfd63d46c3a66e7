// Basic value types shared by every form and control: colours, keys, shift states, enums.
#pragma once

#include <QFlags>
#include <QtGlobal>

using Word = quint16;

// Colours as the form resources write them: 0x00BBGGRR for plain colours, 0xFF0000nn for the
// system colour with index nn (resolved by the view from the desktop palette).
using TColor = quint32;

constexpr TColor clBlack = 0x000000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clGreen = 0x008000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clPurple = 0x800080;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clMenu = 0xFF000004;
constexpr TColor clWindow = 0xFF000005;
constexpr TColor clWindowText = 0xFF000008;
constexpr TColor clBtnFace = 0xFF00000F;
constexpr TColor clInfoBk = 0xFF000018;

inline bool IsSystemColor(TColor c) {
    return (c & 0xFF000000u) == 0xFF000000u;
}

// Virtual-key codes used by the forms and the robot.
namespace vk {
constexpr Word Back = 8;
constexpr Word Tab = 9;
constexpr Word Return = 13;
constexpr Word Escape = 27;
constexpr Word Space = 32;
constexpr Word End = 35;
constexpr Word Home = 36;
constexpr Word Left = 37;
constexpr Word Up = 38;
constexpr Word Right = 39;
constexpr Word Down = 40;
constexpr Word Insert = 45;
constexpr Word Delete = 46;
constexpr Word F1 = 112;
constexpr Word F2 = 113;
constexpr Word F12 = 123;
}  // namespace vk

enum class TShiftFlag {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32
};
Q_DECLARE_FLAGS(TShiftState, TShiftFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TShiftState)

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };
enum class TFormStyle { fsNormal, fsMDIChild, fsMDIForm };
enum class TFocusReason { Keyboard, Mouse, Code };

// Modal results as the dialogs compare them.
namespace mr {
constexpr int None = 0;
constexpr int Ok = 1;
constexpr int Cancel = 2;
}  // namespace mr

// Screen cursors.
namespace cr {
constexpr int Default = 0;
constexpr int HourGlass = -11;
}  // namespace cr
