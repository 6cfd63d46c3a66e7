// The binding of one control of the layer to the Qt widget that renders it. The binding keeps no
// value of the control: each Refresh re-reads the layer and updates the widget. Bounds, visibility,
// parent and focus are the view's business (they concern the siblings too); the rest is here.
#pragma once

#include <QPalette>
#include <QPointer>
#include <QRect>
#include <QWidget>
#include <vector>

#include "AlignLayout.h"
#include "core/ViewSink.h"

class QMouseEvent;
class TControl;

class TControlWidget {
public:
    // The widget belongs to the Qt tree of the form's window; the binding only points at it.
    TControlWidget(TControl& control, QWidget* widget);
    virtual ~TControlWidget();
    TControlWidget(const TControlWidget&) = delete;
    TControlWidget& operator=(const TControlWidget&) = delete;

    TControl& Control() const { return control_; }
    QWidget* Widget() const { return widget_; }
    // The widget that the widgets of child controls go into.
    virtual QWidget* Content() const { return widget_; }
    // The widget that holds Qt's focus while the control has the layer's.
    virtual QWidget* FocusTarget() const { return widget_; }
    // Takes the widget out of its window and deletes it once the current event is over; the
    // control may be gone already, so it is not touched.
    virtual void Discard();
    // The rectangle, in Content() coordinates, that aligned children share.
    virtual QRect ClientRect() const;
    // Where each child control goes, in Content() coordinates (none for a plain control).
    virtual std::vector<AlignLayout::TPlacement> PlaceChildren() const;
    // Sizes the content widget when its children decide it (a scroll box scrolls them).
    virtual void FitContent(const std::vector<AlignLayout::TPlacement>&) {}
    // Runs after the view gave the widget its geometry.
    virtual void Placed() {}
    // Draws the control larger than designed by this factor, its font included (AlignLayout.h).
    void SetZoom(double zoom);
    double Zoom() const { return zoom_; }

    // Everything but bounds, visibility, parent and focus.
    void RefreshAll();
    void Refresh(TProp prop);

    // Mouse input on the widget; true when the event is the layer's and Qt must not see it.
    // The layer may free the control (and so this binding) during the call: implementations touch
    // no member after handing the input to the layer.
    // The target is Widget() or one of InputWidgets().
    virtual bool MousePress(QWidget& target, QMouseEvent& event);
    virtual bool MouseRelease(QWidget& target, QMouseEvent& event);
    virtual bool MouseDoubleClick(QWidget& target, QMouseEvent& event);
    // A move with a button held (a drag); Qt keeps it unless the binding takes it.
    virtual bool MouseMove(QWidget&, QMouseEvent&) { return false; }
    // Widgets inside Widget() whose mouse input is this control's too (an edit inside a spin box).
    virtual std::vector<QWidget*> InputWidgets() const { return {}; }
    // The rectangle the widget takes for the control's layout rectangle (a label that sizes
    // itself to its text may need more).
    virtual QRect PlacedRect(const QRect& layoutRect) const { return layoutRect; }

protected:
    virtual void ApplyText() {}
    virtual void ApplyHint();
    // The name and description a screen reader gives the control (controls/AccessibleName.h).
    void ApplyAccessibleName();
    virtual void ApplyColor();
    virtual void ApplyFont();
    // The control's font as drawn: the layer's, at the zoom.
    QFont ZoomedFont() const;
    virtual void ApplyValue() {}
    virtual void ApplyChecked() {}
    virtual void ApplyContent() { widget_->update(); }
    // Palette roles the control's colour and its font colour paint.
    virtual QPalette::ColorRole BackgroundRole() const { return QPalette::Window; }
    virtual QPalette::ColorRole ForegroundRole() const { return QPalette::WindowText; }

    // Whether a press gives the control the focus (edits, calendars, radio buttons: not
    // containers, labels nor flat buttons), and whether a release over it clicks it.
    virtual bool FocusesOnPress() const { return false; }
    virtual bool ClicksOnRelease() const { return false; }
    // The layer's double click; a release that follows it is not another click.
    virtual void DoubleClicked(QWidget& target, QMouseEvent& event);

private:
    TControl& control_;
    QPointer<QWidget> widget_;
    bool releaseEndsDoubleClick_ = false;
    double zoom_ = 1.0;
};
