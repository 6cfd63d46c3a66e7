// Texts within their room, as a person sees them: each widget's text within the widget, each
// widget within the containers that do not scroll, each day of a calendar within its cell.
#pragma once

#include <QString>
#include <vector>

class QWidget;

struct TClipped {
    QString widget;
    QString text;
};

// One line per clipped text.
QString Describe(const std::vector<TClipped>& clipped);
// Adds every text of the window that lacks room to `clipped`.
void CheckTexts(QWidget& window, std::vector<TClipped>& clipped);
