// Forward declarations of the standard controls.
#pragma once

// Lets headers name these classes in pointers and references; creating one or calling its members
// needs the class's own header.
class TBevel;
class TButtonFlat;
class TCalendarGrid;
class TDateEditPlus;
class TEdit;
class TGroupBox;
class TLabel;
class TMainMenu;
class TMaskEdit;
class TMenuItem;
class TNCalendar;
class TPageControl;
class TPanel;
class TPrintDialog;
class TPrinterSetupDialog;
class TProgressBar;
class TRadioButton;
class TScrollBox;
class TSpinEdit;
class TTabSheet;
