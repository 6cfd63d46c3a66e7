/*
 * Turns the layer's announcements about forms and controls into Qt windows and widgets, and serves
 * its dialogs, clipboard, cursor and help. A form gets its window at its first FormShown:
 * EnsureWindow builds it, BindTree binds its controls from the parent down, and Arrange then lays
 * them out. Later changes come through ControlChanged to the binding concerned. windows_ and
 * bindings_ own the bindings, while widgetBindings_ merely points back to them for the input
 * filter, so a binding leaves the view through Retire, which clears those pointers first. Focus is
 * decided by the layer and copied to Qt by SyncFocus.
 */
#include "QtView.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QUrl>

#include "Appearance.h"
#include "BusyOverlay.h"
#include "ControlWidget.h"
#include "DialogPlacement.h"
#include "FormWindow.h"
#include "HelpWindow.h"
#include "InputFilter.h"
#include "MenuBarBinding.h"
#include "MessageBox.h"
#include "PickRowDialog.h"
#include "WidgetFactory.h"
#include "core/Application.h"
#include "core/Form.h"
#include "core/WinControl.h"

namespace {

QMessageBox::Icon IconOf(TMsgKind kind) {
    switch (kind) {
        case TMsgKind::Error:
            return QMessageBox::Critical;
        case TMsgKind::Warning:
            return QMessageBox::Warning;
        case TMsgKind::Information:
            return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::Icon IconOf(TMsgDlgType type) {
    switch (type) {
        case TMsgDlgType::Warning:
            return QMessageBox::Warning;
        case TMsgDlgType::Error:
            return QMessageBox::Critical;
        case TMsgDlgType::Information:
            return QMessageBox::Information;
        case TMsgDlgType::Confirmation:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// A number without a case here still gives a shape, the arrow, so CursorChanged has something to
// set for it.
Qt::CursorShape ShapeOf(int cursor) {
    switch (cursor) {
        case cr::HourGlass:
            return Qt::WaitCursor;
        case -19:
            return Qt::BusyCursor;  // crAppStart
        case -21:
            return Qt::PointingHandCursor;  // crHandPoint
        default:
            return Qt::ArrowCursor;
    }
}

}  // namespace

TQtView::TQtView(QMainWindow& mainWindow, QMdiArea& mdiArea)
    : mainWindow_(&mainWindow),
      mdiArea_(&mdiArea),
      filter_(std::make_unique<TInputFilter>(*this)),
      busy_(new TBusyOverlay(mainWindow)) {
    QApplication::setPalette(QtAppearance::ReadablePalette(QApplication::palette()));
    qApp->installEventFilter(filter_.get());
    // The menus follow the current subwindow, which stays while the main window is inactive (a
    // dialog is open), whereas the active one is then none.
    connect(&mdiArea, &QMdiArea::subWindowActivated, this, [this] {
        // The menus switch at once, but the activation is followed on a later turn of the event
        // loop: Qt can send this signal while the layer is still hiding a form, and
        // FollowQtActivation has to judge by the state after that.
        ShowMenusOf(mdiArea_->currentSubWindow());
        QTimer::singleShot(0, this, [this] { FollowQtActivation(); });
    });
    // Announcements can arrive from here on, so the filter, the overlay and the maps they use must
    // exist already.
    Application().SetView(this);
    Application().SetServices(this);
    Application().SetModalRunner([this](TForm& form) { RunModal(form); });
}

// Detaches from the application before taking anything apart, so that no announcement or input
// event meets half-emptied maps. The view and the services are cleared only where they are still
// this object; a successor that has registered itself keeps its place.
TQtView::~TQtView() {
    if (Application().View() == this) Application().SetView(nullptr);
    if (Application().Services() == this) Application().SetServices(nullptr);
    Application().SetModalRunner(nullptr);
    qApp->removeEventFilter(filter_.get());
    // CursorChanged keeps at most one override on Qt's cursor stack, so a single restore balances
    // it.
    if (overrideCursor_) QGuiApplication::restoreOverrideCursor();
    // The controls' bindings are discarded before the windows that hold their widgets, and the
    // binding objects are freed after both loops.
    for (auto& [control, binding] : bindings_) binding->Discard();
    for (auto& [form, window] : windows_) window->Discard();
    bindings_.clear();
    windows_.clear();
    retired_.clear();
    // Carries out pending deleteLater calls now, since the event loop may not run again after the
    // view is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// ---- lookups

TFormWindow* TQtView::WindowOf(const TForm& form) const {
    auto found = windows_.find(&form);
    return found == windows_.end() ? nullptr : found->second.get();
}

// A form is a control too, and its binding is its window. Searching both maps lets callers pass a
// control's parent without asking whether it is a form.
TControlWidget* TQtView::BindingOf(const TControl& control) const {
    if (auto found = bindings_.find(&control); found != bindings_.end()) return found->second.get();
    if (auto found = windows_.find(&control); found != windows_.end()) return found->second.get();
    return nullptr;
}

QWidget* TQtView::WidgetOf(const TControl& control) const {
    TControlWidget* binding = BindingOf(control);
    return binding ? binding->Widget() : nullptr;
}

QWidget* TQtView::FrameOf(const TForm& form) const {
    TFormWindow* window = WindowOf(form);
    return window ? window->Frame() : nullptr;
}

QAction* TQtView::ActionOf(const TMenuItem& item) const {
    for (const auto& [form, window] : windows_)
        if (window->MenuBar())
            if (QAction* action = window->MenuBar()->ActionOf(item)) return action;
    return nullptr;
}

// Finds just the widgets that Register entered, the binding's own and its input widgets; another
// widget inside a compound control gives null.
TControlWidget* TQtView::BindingOfWidget(const QObject* widget) const {
    auto found = widgetBindings_.find(widget);
    return found == widgetBindings_.end() ? nullptr : found->second;
}

TForm* TQtView::FormOfFrame(const QObject* object) const {
    // Without this test a null object would match a window whose frame is already gone, because
    // Frame() is null then too. FollowQtActivation passes null when no subwindow is active.
    if (!object) return nullptr;
    for (const auto& [form, window] : windows_)
        if (window->Frame() == object) return &window->Form();
    return nullptr;
}

bool TQtView::IsLayerWindow(const QWidget* window) const {
    if (!window) return false;
    // A subwindow's top-level window is the main window, so this line covers the MDI children; the
    // loop below is needed for dialogs and windows of their own.
    if (window == mainWindow_) return true;
    for (const auto& [form, w] : windows_)
        if (w->Frame() && w->Frame()->window() == window) return true;
    return false;
}

// ---- building

TFormWindow& TQtView::EnsureWindow(TForm& form) {
    // The kind is settled when the window is built and stays until the form is destroyed. The
    // order of the tests matters: the main form is Main whatever its style, and an MDI child stays
    // a subwindow even if Modal() is set.
    if (TFormWindow* existing = WindowOf(form)) return *existing;
    TFormWindow::TKind kind = TFormWindow::TKind::TopLevel;
    if (&form == Application().MainForm())
        kind = TFormWindow::TKind::Main;
    else if (form.FormStyle() == TFormStyle::fsMDIChild)
        kind = TFormWindow::TKind::MdiChild;
    else if (form.Modal())
        kind = TFormWindow::TKind::Dialog;
    auto window = std::make_unique<TFormWindow>(form, kind, *mainWindow_, *mdiArea_);
    TFormWindow& result = *window;
    // The reference stays good after the move into windows_, since the window lives on the heap
    // and only its owner changes. The window is entered in the maps before its children are built,
    // so that a lookup made meanwhile finds it.
    result.SetOnResized([this, &result] { Arrange(result); });
    windows_[&form] = std::move(window);
    Register(result);
    result.RefreshAll();
    BindChildren(form, result);
    return result;
}

void TQtView::Register(TControlWidget& binding) {
    widgetBindings_[binding.Widget()] = &binding;
    for (QWidget* input : binding.InputWidgets()) widgetBindings_[input] = &binding;
}

void TQtView::BindChildren(const TWinControl& container, TControlWidget& binding) {
    for (TControl* child : container.Controls()) BindTree(*child, binding.Content());
}

// Parents come before children because a child's widget is created inside its parent's Content().
// Nothing is placed here: the caller must run Arrange afterwards, as FormShown and BindLate do.
void TQtView::BindTree(TControl& control, QWidget* parent) {
    std::unique_ptr<TControlWidget> binding = WidgetFactory::Create(control, parent);
    TControlWidget& bound = *binding;
    bindings_[&control] = std::move(binding);
    Register(bound);
    bound.RefreshAll();
    // Qt leaves a child hidden when it is added to a parent already on screen, so visibility is
    // set outright.
    bound.Widget()->setVisible(control.Visible());
    if (control.IsWinControl()) BindChildren(static_cast<TWinControl&>(control), bound);
}

// Binds a control that joined its form after the window was built. It returns null while the
// parent has no binding or no widget; the control is then bound along with its parent.
TControlWidget* TQtView::BindLate(TControl& control) {
    TWinControl* parent = control.Parent();
    TControlWidget* parentBinding = parent ? BindingOf(*parent) : nullptr;
    if (!parentBinding || !parentBinding->Widget()) return nullptr;
    BindTree(control, parentBinding->Content());
    Arrange(*parentBinding);
    return BindingOf(control);
}

// Lays out from the outside in: a child gets its geometry before its own children are placed,
// because their room follows from its client area. Children without a widget are skipped.
void TQtView::Arrange(TControlWidget& binding) {
    const std::vector<AlignLayout::TPlacement> placements = binding.PlaceChildren();
    for (const AlignLayout::TPlacement& p : placements) {
        TControlWidget* child = BindingOf(*p.control);
        if (!child || !child->Widget()) continue;
        // The zoom goes in before PlacedRect, which may measure the widget, as a label does with
        // its size hint.
        child->SetZoom(p.zoom);
        child->Widget()->setGeometry(child->PlacedRect(p.rect));
        child->Placed();
        if (p.control->IsWinControl()) Arrange(*child);
    }
    binding.FitContent(placements);
}

void TQtView::ArrangeParentOf(const TControl& control) {
    if (TWinControl* parent = control.Parent())
        if (TControlWidget* binding = BindingOf(*parent)) Arrange(*binding);
}

// A control left without a parent keeps its widget, hidden and out of every window, until it is
// parented again or destroyed.
void TQtView::Reparent(TControl& control, TControlWidget& binding) {
    QWidget* widget = binding.Widget();
    // The old parent is read from Qt's widget tree, because the control itself already reports the
    // new one.
    TControlWidget* oldParent = widget ? BindingOfWidget(widget->parentWidget()) : nullptr;
    TControlWidget* newParent = control.Parent() ? BindingOf(*control.Parent()) : nullptr;
    if (!newParent) {
        widget->hide();
        widget->setParent(nullptr);
        return;
    }
    widget->setParent(newParent->Content());
    // setParent hides a widget in Qt, so it has to be shown again here.
    widget->setVisible(control.Visible());
    // Both parents are laid out, as aligned siblings may take up the room left behind; a control
    // that stays with its parent causes one layout, not two.
    if (oldParent && oldParent != newParent) Arrange(*oldParent);
    Arrange(*newParent);
}

// One binding can have several entries in widgetBindings_, hence the full scan. The object is kept
// in retired_ until the event loop turns again, because one of its methods may still be running,
// as when a click destroys the very control it was made on.
void TQtView::Retire(std::unique_ptr<TControlWidget> binding) {
    for (auto it = widgetBindings_.begin(); it != widgetBindings_.end();)
        it = it->second == binding.get() ? widgetBindings_.erase(it) : std::next(it);
    binding->Discard();
    retired_.push_back(std::move(binding));
    QTimer::singleShot(0, this, [this] { retired_.clear(); });
}

// ---- announcements

void TQtView::ControlChanged(TControl& control, TProp prop) {
    // A form's Visible and Focus changes are passed over here, since FormShown, FormHidden and
    // FormActivated deal with them. A form without a window needs nothing yet: EnsureWindow reads
    // its state when it builds one.
    if (auto* form = dynamic_cast<TForm*>(&control)) {
        TFormWindow* window = WindowOf(*form);
        if (!window) return;
        if (prop == TProp::Bounds) {
            window->FitToForm();
            Arrange(*window);
        } else if (prop != TProp::Visible && prop != TProp::Focus) {
            window->Refresh(prop);
        }
        return;
    }
    TControlWidget* binding = BindingOf(control);
    if (!binding || !binding->Widget()) {
        // A binding can outlast its widget, for Qt deletes children along with their parent
        // widget. Such a binding is retired and a new one built, which the switch below then
        // treats like any other.
        if (binding) Retire(std::move(bindings_.extract(&control).mapped()));
        binding = BindLate(control);
        if (!binding) return;
    }
    switch (prop) {
        case TProp::Bounds:
            // The parent is laid out rather than this widget moved alone, because the bounds of
            // one aligned control shift its siblings.
            ArrangeParentOf(control);
            break;
        case TProp::Visible:
            binding->Widget()->setVisible(control.Visible());
            ArrangeParentOf(control);
            break;
        case TProp::Parent:
            Reparent(control, *binding);
            break;
        case TProp::Focus:
            SyncFocus();
            break;
        default:
            binding->Refresh(prop);
            break;
    }
}

// A modal form is shown while the form that opens it is still the active one.
void TQtView::FormShown(TForm& form) {
    TFormWindow& window = EnsureWindow(form);
    // The order counts: PlaceBesideFocus works from the dialog's size, so the window is fitted
    // first, and it is placed before it shows so that it does not jump.
    window.FitToForm();
    Arrange(window);
    if (window.Kind() == TFormWindow::TKind::Dialog) PlaceBesideFocus(*window.Frame());
    window.ShowFrame();
}

void TQtView::FormHidden(TForm& form) {
    if (TFormWindow* window = WindowOf(form)) window->HideFrame();
}

void TQtView::FormActivated(TForm& form) {
    if (TFormWindow* window = WindowOf(form)) window->ActivateFrame();
    // The form enters its first control after this announcement, without another.
    QTimer::singleShot(0, this, [this] { SyncFocus(); });
}

void TQtView::ComponentDestroyed(TComponent& component) {
    // Lets RunModal's loop end for a form destroyed while modal. This method goes by the
    // component's address alone, since the derived parts of an object being destroyed may be gone.
    modalForms_.erase(&component);
    for (const auto& [form, window] : windows_) window->ComponentDestroyed(component);
    if (auto found = windows_.find(&component); found != windows_.end()) {
        // The entry leaves the map before Retire runs, so a lookup made during Discard no longer
        // finds the window.
        std::unique_ptr<TFormWindow> window = std::move(found->second);
        windows_.erase(found);
        Retire(std::move(window));
        return;
    }
    if (auto found = bindings_.find(&component); found != bindings_.end()) {
        std::unique_ptr<TControlWidget> binding = std::move(found->second);
        bindings_.erase(found);
        Retire(std::move(binding));
    }
}

void TQtView::CursorChanged(int cursor) {
    if (cursor == cr::Default) {
        if (overrideCursor_) QGuiApplication::restoreOverrideCursor();
        overrideCursor_ = false;
        return;
    }
    // The first shape is pushed, later ones replace it, and Default pops it: HourGlass, then -21,
    // then Default sets, changes and restores, leaving Qt's stack as it was.
    if (overrideCursor_)
        QGuiApplication::changeOverrideCursor(ShapeOf(cursor));
    else
        QGuiApplication::setOverrideCursor(ShapeOf(cursor));
    overrideCursor_ = true;
}

// ---- focus and activation

void TQtView::SyncFocus() {
    TForm* form = Application().ActiveForm();
    if (!form) return;
    TWinControl* control = form->ActiveControl();
    // With no active control the form's own window takes the focus. An active control that has no
    // binding leaves Qt's focus where it is.
    TControlWidget* binding = control ? BindingOf(*control) : WindowOf(*form);
    QWidget* target = binding ? binding->FocusTarget() : nullptr;
    // Qt's focus may have gone elsewhere meanwhile (into a dialog) without the layer's moving.
    if (!target || (target == focused_ && target->hasFocus())) return;
    // The widget losing the focus is repainted too, as it may still be drawn as the focused one.
    if (focused_ && focused_ != target) focused_->update();
    focused_ = target;
    target->setFocus(Qt::OtherFocusReason);
    target->update();
    // A control the keyboard reaches outside the part of a window in sight is scrolled to.
    for (QWidget* area = target->parentWidget(); area; area = area->parentWidget())
        if (auto* scroll = qobject_cast<QScrollArea*>(area)) scroll->ensureWidgetVisible(target);
}

// Qt chose a subwindow by itself (the one after a subwindow that was hidden): its form becomes the
// active one, but only while the layer has no form of its own active, so that a late report of an
// earlier choice never undoes the layer's. The user's own choices arrive as presses instead (see
// the input filter).
void TQtView::FollowQtActivation() {
    QMdiSubWindow* sub = mdiArea_ ? mdiArea_->activeSubWindow() : nullptr;
    TForm* form = FormOfFrame(sub);
    TForm* active = Application().ActiveForm();
    // The main form counts as no active form here, so Qt's choice may replace it.
    if (!form || (active && active != Application().MainForm())) return;
    if (!form->Visible() || !Application().AcceptsInput(*form)) return;
    Application().RunInput([form] { Application().ActivateForm(form); });
    SyncFocus();
}

void TQtView::ShowMenusOf(const QMdiSubWindow* sub) {
    // A null sub hides the menus of the MDI children altogether; testing it first keeps it from
    // matching a frame that is gone.
    for (const auto& [form, window] : windows_)
        if (window->Kind() == TFormWindow::TKind::MdiChild && window->MenuBar())
            window->MenuBar()->SetShown(sub && window->Frame() == sub);
}

void TQtView::RunModal(TForm& form) {
    modalForms_.insert(&form);
    // Membership is tested before the form is touched, because ComponentDestroyed removes a form
    // that dies in the loop. Modal forms nest: if A opens B, B's loop runs inside A's, and A's
    // RunModal cannot return before B's has.
    while (modalForms_.count(&form) && !form.ModalEnded())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    modalForms_.erase(&form);
}

// ---- services

// The host's name, as its main window shows it.
QString TQtView::MessageTitle() const {
    if (mainWindow_ && !mainWindow_->windowTitle().isEmpty()) return mainWindow_->windowTitle();
    return QGuiApplication::applicationDisplayName();
}

QWidget* TQtView::DialogParent() const {
    // A modal widget already open comes first, so that the new dialog stands above it. An MDI
    // child is passed over for the main window, as its frame is a subwindow and no window of its
    // own.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (TForm* form = Application().ActiveForm())
        if (TFormWindow* window = WindowOf(*form))
            if (window->Kind() != TFormWindow::TKind::MdiChild) return window->Frame();
    return mainWindow_;
}

QRect TQtView::FocusRect() const {
    const TForm* form = Application().ActiveForm();
    const TWinControl* control = form ? form->ActiveControl() : nullptr;
    const QWidget* widget = control ? WidgetOf(*control) : nullptr;
    if (!widget || !widget->isVisible()) return QRect();
    // Takes the part in sight, not the whole widget: a control 200 wide at x 300 with its right 50
    // scrolled out gives a rectangle 150 wide. An empty result means there is nothing to place a
    // dialog beside.
    const QRect shown = widget->visibleRegion().boundingRect();
    return shown.isEmpty() ? QRect() : shown.translated(widget->mapToGlobal(QPoint(0, 0)));
}

namespace {

// The decorations a window manager puts round a window, as it put them round the main window.
QMargins FrameMargins(const QWidget& window) {
    // QRect's right() and bottom() lie one short of the edge on both rectangles, so the
    // differences come out right: a frame of 816 by 639 at (100, 100) round an area of 800 by 600
    // at (108, 131) gives 8, 31, 8 and 8.
    const QRect frame = window.frameGeometry(), inner = window.geometry();
    return QMargins(inner.left() - frame.left(), inner.top() - frame.top(),
                    frame.right() - inner.right(), frame.bottom() - inner.bottom());
}

}  // namespace

void TQtView::PlaceBesideFocus(QWidget& dialog) const {
    const QMargins margins = mainWindow_ ? FrameMargins(*mainWindow_) : QMargins();
    // A window not yet shown has no decorations to measure, so the main window's are added: 480 by
    // 320 with margins 8, 31, 8, 8 takes 496 by 359.
    const QSize frame = dialog.size().grownBy(margins);
    const QRect anchor = FocusRect();
    const QScreen* screen = mainWindow_ ? mainWindow_->screen() : QGuiApplication::primaryScreen();
    // The screen under the focused control wins over the main window's, as a window can reach
    // across two screens.
    if (!anchor.isEmpty())
        if (const QScreen* under = QGuiApplication::screenAt(anchor.center())) screen = under;
    const QRect room = screen ? screen->availableGeometry() : QRect();
    if (anchor.isEmpty() || room.isEmpty()) {
        // Without an anchor or a known screen the dialog is centred on the main window, by
        // subtracting half of its framed size from that window's centre.
        if (mainWindow_)
            dialog.move(mainWindow_->frameGeometry().center() - QRect(QPoint(), frame).center());
        return;
    }
    // For a window of its own move() sets the corner of the frame, which is why the framed size
    // was worked out above.
    dialog.move(DialogPlacement::Beside(frame, anchor, room));
}

// The window the dialog came from takes the keyboard back when it closes, as a window manager
// would give it back, so that the layer's focus and Qt's agree again. The dialog opens beside what
// the user works on; a message box knows its size only as it shows.
int TQtView::RunDialog(QDialog& dialog) {
    if (auto* box = qobject_cast<TMessageBox*>(&dialog)) {
        box->SetOnShown([this](QWidget& shown) { PlaceBesideFocus(shown); });
    } else {
        // WA_Resized tells that a size was set by hand, as the row picker does, and that size is
        // kept. Otherwise the dialog takes its natural size now, because the placement needs it.
        if (!dialog.testAttribute(Qt::WA_Resized)) dialog.adjustSize();
        PlaceBesideFocus(dialog);
    }
    if (dialogHook_) dialogHook_(dialog);
    // Noted before exec, when the dialog is not yet the active window, and held weakly, since that
    // window may be destroyed while the dialog is open.
    const QPointer<QWidget> from =
        QApplication::activeWindow() ? QApplication::activeWindow() : dialog.parentWidget();
    const int result = dialog.exec();
    if (from && from->isVisible()) from->window()->activateWindow();
    SyncFocus();
    return result;
}

void TQtView::ShowMessage(TMsgKind kind, const QString& text) {
    // Recorded before the box opens, so the entry is there while RunDialog is still waiting for
    // the user.
    shown_.push_back({kind, text});
    TMessageBox box(IconOf(kind), MessageTitle(), text, DialogParent());
    box.addButton(QMessageBox::Ok);
    RunDialog(box);
}

// The answer is the button's position in the list, counted from 1: with two captions the second
// gives 2. Closing the box without a button gives 0.
int TQtView::Ask(const QString& text, TMsgDlgType type, const QStringList& buttons) {
    TMessageBox box(IconOf(type), MessageTitle(), text, DialogParent());
    std::vector<QAbstractButton*> added;
    for (const QString& caption : buttons)
        added.push_back(box.addButton(caption, QMessageBox::ActionRole));
    if (!added.empty()) box.setDefaultButton(static_cast<QPushButton*>(added.front()));
    RunDialog(box);
    for (size_t i = 0; i < added.size(); ++i)
        if (box.clickedButton() == added[i]) return int(i) + 1;
    return 0;
}

int TQtView::PickRow(const QString& title, const QStringList& columns,
                     const QList<QStringList>& rows) {
    TPickRowDialog dialog(title, columns, rows, DialogParent());
    RunDialog(dialog);
    return dialog.PickedRow();
}

QString TQtView::ClipboardText() const {
    return QGuiApplication::clipboard()->text();
}

void TQtView::SetClipboardText(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

// The form is not used: the one overlay, made for the main window, serves whichever form is busy.
void TQtView::BusyStarted(TForm*, int kind) {
    busy_->Push(kind);
}

void TQtView::BusyStopped() {
    busy_->Pop();
}

void TQtView::BusyConnecting(bool connecting) {
    busy_->SetConnecting(connecting);
}

// A topic that the package ships is shown in the help window; for any other the help file is
// opened when the desktop can, or else the topic is named in a message.
void TQtView::ShowHelp(const QString& helpFile, int topic) {
    if (THelpWindow::HasTopic(topic)) {
        // The help window is built at the first topic and used again for later ones.
        if (!help_) help_ = new THelpWindow(mainWindow_);
        help_->ShowTopic(topic);
        // Comes after ShowTopic, which sets the title from the page.
        shown_.push_back({TMsgKind::Information, help_->windowTitle()});
        return;
    }
    // A relative name is looked for beside the program, not in the working directory; an absolute
    // one stays as it is.
    const QString path = QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(helpFile);
    // The file is checked before openUrl, which has an effect outside the program. Success returns
    // without an entry in shown_, while a failure falls through to the message.
    if (!helpFile.isEmpty() && QFileInfo(path).isFile() &&
        QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return;
    const QString text =
        QStringLiteral("Ajuda: tópico %1 do arquivo \"%2\".").arg(topic).arg(helpFile);
    shown_.push_back({TMsgKind::Information, text});
    TMessageBox box(QMessageBox::Information, MessageTitle(), text, DialogParent());
    box.addButton(QMessageBox::Ok);
    RunDialog(box);
}
