// Chooses the binding, and so the Qt widget, that renders a control: the most specific class of
// the control that the view knows decides, with a plain container or a plain text as fallbacks.
#pragma once

#include <memory>

class QWidget;
class TControl;
class TControlWidget;

namespace WidgetFactory {

// The widget is created as a child of the parent widget (the content of the parent control).
std::unique_ptr<TControlWidget> Create(TControl& control, QWidget* parent);

}  // namespace WidgetFactory
