/*
 * Hands the base binding a bare QWidget created under the parent.
 */
#include "ContainerWidget.h"

TContainerWidget::TContainerWidget(TControl& control, QWidget* parent)
    : TControlWidget(control, new QWidget(parent)) {}
