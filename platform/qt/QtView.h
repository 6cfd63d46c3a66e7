// The Qt skin of the platform layer. It renders the layer's forms as Qt widgets, faces the user
// for the layer's services (messages, questions, the search list, the busy animation, help) and
// runs modal forms as dialogs. It holds no state of the controls: every announcement makes it
// re-read the control from the layer, and every input goes back through UserInput.
//
// Constructing the view installs it as the application's view, services and modal runner; the
// destructor undoes that. The host's main window stands for the application's MainForm, and
// fsMDIChild forms become subwindows of its MDI area.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "core/UserServices.h"
#include "core/ViewSink.h"

class QAction;
class QDialog;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QWidget;
class TBusyOverlay;
class TControlWidget;
class TFormWindow;
class THelpWindow;
class TInputFilter;
class TMenuItem;
class TWinControl;

class TQtView final : public QObject, public TViewSink, public TUserServices {
    Q_OBJECT
public:
    TQtView(QMainWindow& mainWindow, QMdiArea& mdiArea);
    ~TQtView() override;

    // ---- what renders what (for tests and tools)
    QWidget* WidgetOf(const TControl& control) const;
    // The window of a form: the main window, the MDI subwindow or the dialog; null when the form
    // was never shown.
    QWidget* FrameOf(const TForm& form) const;
    QAction* ActionOf(const TMenuItem& item) const;
    const TBusyOverlay& Busy() const { return *busy_; }

    // Every message shown (errors, warnings, information, help), in order.
    struct TShownMessage {
        TMsgKind kind;
        QString text;
    };
    const std::vector<TShownMessage>& ShownMessages() const { return shown_; }
    // Runs on every dialog the services open, just before it runs modally: a test answers it
    // from here (with a queued click or done()).
    void SetDialogHook(std::function<void(QDialog&)> hook) { dialogHook_ = std::move(hook); }

    // ---- TViewSink
    void ControlChanged(TControl& control, TProp prop) override;
    void FormShown(TForm& form) override;
    void FormHidden(TForm& form) override;
    void FormActivated(TForm& form) override;
    void ComponentDestroyed(TComponent& component) override;
    void CursorChanged(int cursor) override;

    // ---- TUserServices
    void ShowMessage(TMsgKind kind, const QString& text) override;
    int Ask(const QString& text, TMsgDlgType type, const QStringList& buttons) override;
    int PickRow(const QString& title, const QStringList& columns,
                const QList<QStringList>& rows) override;
    void BusyStarted(TForm* over, int kind) override;
    void BusyStopped() override;
    void BusyConnecting(bool connecting) override;
    void ShowHelp(const QString& helpFile, int topic) override;
    // The desktop's clipboard.
    QString ClipboardText() const override;
    void SetClipboardText(const QString& text) override;

    // ---- for the input filter
    TControlWidget* BindingOfWidget(const QObject* widget) const;
    // The form whose window (frame) this is, null for any other object.
    TForm* FormOfFrame(const QObject* object) const;
    // Whether a top-level window is one of the layer's (the main window or a form's dialog or
    // window); the service dialogs are not.
    bool IsLayerWindow(const QWidget* window) const;
    // Gives Qt's focus to the widget of the layer's focused control, and repaints what gained or
    // lost it. Runs after each input and after activations, as the layer may move the focus
    // without announcing it (entering a form's first control).
    void SyncFocus();

private:
    TFormWindow* WindowOf(const TForm& form) const;
    TControlWidget* BindingOf(const TControl& control) const;
    TFormWindow& EnsureWindow(TForm& form);
    // Creates the bindings of the control and everything inside it.
    void BindTree(TControl& control, QWidget* parent);
    void BindChildren(const TWinControl& container, TControlWidget& binding);
    void Register(TControlWidget& binding);
    // Places the children of the binding's control and, in turn, theirs.
    void Arrange(TControlWidget& binding);
    void ArrangeParentOf(const TControl& control);
    void Reparent(TControl& control, TControlWidget& binding);
    // Binds a control the view has not seen (created or parented after its form was shown).
    TControlWidget* BindLate(TControl& control);
    void Retire(std::unique_ptr<TControlWidget> binding);
    // Qt activated a subwindow by itself: the layer may follow (see the definition).
    void FollowQtActivation();
    // The merged menus of the active subwindow show in the main window's bar, no others.
    void ShowMenusOf(const QMdiSubWindow* sub);
    void RunModal(TForm& form);
    int RunDialog(QDialog& dialog);
    QWidget* DialogParent() const;
    // The focused control of the active form, on the screen: the month or the field the user is
    // working on; empty when it is not in sight.
    QRect FocusRect() const;
    // Moves a dialog of its final size beside the focused control (DialogPlacement.h), inside its
    // screen; over the middle of the main window when nothing is focused.
    void PlaceBesideFocus(QWidget& dialog) const;
    QString MessageTitle() const;

    QPointer<QMainWindow> mainWindow_;
    QPointer<QMdiArea> mdiArea_;
    std::unique_ptr<TInputFilter> filter_;
    TBusyOverlay* busy_;
    std::map<const TComponent*, std::unique_ptr<TFormWindow>> windows_;
    std::map<const TComponent*, std::unique_ptr<TControlWidget>> bindings_;
    std::map<const QObject*, TControlWidget*> widgetBindings_;
    // Bindings of destroyed controls, deleted once the current event is over.
    std::vector<std::unique_ptr<TControlWidget>> retired_;
    std::set<const TComponent*> modalForms_;
    QPointer<QWidget> focused_;
    QPointer<THelpWindow> help_;
    std::vector<TShownMessage> shown_;
    std::function<void(QDialog&)> dialogHook_;
    bool overrideCursor_ = false;
};
