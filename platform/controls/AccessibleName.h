// The name a screen reader gives a control: what a sighted user reads as its name. In order: the
// name its resource gives it (AccessibleName); what it carries on itself (a caption, a button's
// hint: OwnName); for a control whose text is its value (a field, a calendar), the caption of the
// label that names it: a label whose FocusControl it is, else the nearest label before it on its
// row with nothing in between, else a label just above it; else the caption of the group box it
// stands in; else its hint. Empty when nothing names it (a bare container).
#pragma once

#include <QString>

class TControl;

QString AccessibleNameOf(const TControl& control);
