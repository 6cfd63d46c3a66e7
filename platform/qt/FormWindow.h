// The Qt window of one form, which is also the form's binding: the form's caption is the window
// title, its controls stand on the client widget, its main menu is a menu bar above them. Made
// smaller than the designed client area, a window other than a dialog scrolls its client.
//   Main       the host's main window (the application's MainForm); its controls are not drawn
//   MdiChild   a subwindow of the host's MDI area (FormStyle fsMDIChild)
//   Dialog     a dialog, for a form shown modally
//   TopLevel   a window of its own, for any other form
#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "ControlWidget.h"

class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QMenuBar;
class QScrollArea;
class TComponent;
class TForm;
class TMenuBarBinding;

class TFormWindow : public TControlWidget {
public:
    enum class TKind { Main, MdiChild, Dialog, TopLevel };

    TFormWindow(TForm& form, TKind kind, QMainWindow& mainWindow, QMdiArea& mdiArea);
    ~TFormWindow() override;
    // Hides and deletes the window (the main window stays, only the unseen client goes).
    void Discard() override;

    TForm& Form() const { return form_; }
    TKind Kind() const { return kind_; }
    // The window that shows and hides (the main window, the subwindow, the dialog).
    QWidget* Frame() const { return frame_; }
    TMenuBarBinding* MenuBar() const { return menuBar_.get(); }

    void ShowFrame();
    void HideFrame();
    void ActivateFrame();
    // Sizes the client to the form's client area and puts the window where the form stands. A
    // dialog keeps that size (the view places it); any other window may grow (the client never
    // gets smaller than the designed area) and is kept within the screen's or the MDI area's room.
    void FitToForm();
    // Runs whenever the client widget's size changes, so that aligned controls follow it.
    void SetOnResized(std::function<void()> onResized) { onResized_ = std::move(onResized); }
    // Forwards the end of a component of the form's menu.
    void ComponentDestroyed(const TComponent& component);

protected:
    void ApplyText() override;

private:
    void BuildFrame(QMainWindow& mainWindow, QMdiArea& mdiArea);
    // A menu bar over the client when the form has a main menu.
    void BindMenu(QWidget& container);
    QSize ClientSize() const;

    TForm& form_;
    TKind kind_;
    QPointer<QWidget> frame_;
    QPointer<QMdiSubWindow> subWindow_;
    QPointer<QMainWindow> mainWindow_;
    QMenuBar* menuBarWidget_ = nullptr;
    // Scrolls the client of a window other than a dialog.
    QPointer<QScrollArea> clientScroll_;
    std::function<void()> onResized_;
    std::unique_ptr<QObject> resizeWatch_;
    std::unique_ptr<TMenuBarBinding> menuBar_;
};
