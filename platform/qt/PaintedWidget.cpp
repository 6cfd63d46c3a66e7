/*
 * Hands painting to the stored callback with the full widget rectangle, or draws nothing when none
 * is set.
 */
#include "PaintedWidget.h"

#include <QPainter>

void TPaintedWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (painter_) painter_(painter, rect());
}
