/*
 * Walks an ordered table of makers, one per control class, and returns the first binding that a
 * maker agrees to build. A maker tests the control's run-time class and answers null when it does
 * not match, so the order of the table is the whole selection rule. The table is built once, on
 * first use, and remembers nothing about the controls it has served.
 */
#include "WidgetFactory.h"

#include <functional>
#include <vector>

#include "BevelWidget.h"
#include "ButtonWidget.h"
#include "CalendarWidget.h"
#include "ContainerWidget.h"
#include "EditWidget.h"
#include "GroupBoxWidget.h"
#include "LabelWidget.h"
#include "PageControlWidget.h"
#include "PanelWidget.h"
#include "ProgressWidget.h"
#include "RadioWidget.h"
#include "ScrollBoxWidget.h"
#include "SpinEditWidget.h"
#include "controls/Bevel.h"
#include "controls/ButtonFlat.h"
#include "controls/Edit.h"
#include "controls/GroupBox.h"
#include "controls/NCalendar.h"
#include "controls/PageControl.h"
#include "controls/Panel.h"
#include "controls/ProgressBar.h"
#include "controls/RadioButton.h"
#include "controls/ScrollBox.h"
#include "controls/SpinEdit.h"

namespace WidgetFactory {

namespace {

using Maker = std::function<std::unique_ptr<TControlWidget>(TControl&, QWidget*)>;

// Binds a control class to its binding class; the binding takes the control as that class.
template <class Control, class Binding>
Maker For() {
    return [](TControl& control, QWidget* parent) -> std::unique_ptr<TControlWidget> {
        // The cast also succeeds for classes derived from Control, so a subclass without a row of
        // its own gets the binding of the first ancestor listed.
        auto* typed = dynamic_cast<Control*>(&control);
        if (!typed) return nullptr;
        return std::make_unique<Binding>(*typed, parent);
    };
}

// Most specific classes first: a spin edit is an edit, a group box a windowed control.
const std::vector<Maker>& Makers() {
    // A new row must stand above the rows of its base classes. With TEdit before TSpinEdit, a spin
    // edit would get a plain TEditWidget and the TSpinEdit row would never be reached.
    static const std::vector<Maker> makers{
        For<TSpinEdit, TSpinEditWidget>(),
        For<TEdit, TEditWidget>(),
        For<TNCalendar, TCalendarWidget>(),
        For<TButtonFlat, TButtonWidget>(),
        For<TRadioButton, TRadioWidget>(),
        For<TProgressBar, TProgressWidget>(),
        For<TPageControl, TPageControlWidget>(),
        For<TPanel, TPanelWidget>(),
        For<TGroupBox, TGroupBoxWidget>(),
        For<TScrollBox, TScrollBoxWidget>(),
        For<TBevel, TBevelWidget>(),
        For<TWinControl, TContainerWidget>(),
        For<TControl, TLabelWidget>(),
    };
    return makers;
}

}  // namespace

std::unique_ptr<TControlWidget> Create(TControl& control, QWidget* parent) {
    for (const Maker& make : Makers())
        if (auto binding = make(control, parent)) return binding;
    // Reached only if the table loses its TControl row, since that row accepts every control.
    return nullptr;
}

}  // namespace WidgetFactory
