#include "FormWindow.h"

#include <QBoxLayout>
#include <QDialog>
#include <QEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>

#include "MenuBarBinding.h"
#include "controls/MainMenu.h"
#include "core/Form.h"

namespace {

// The frame a designed form's outer size includes, at 96 pixels per inch: the borders, the caption
// and, with a main menu, the menu bar. A form's client area is its size without them.
constexpr int kBorder = 4;
constexpr int kCaption = 19;
constexpr int kMenuBar = 19;

// The client of a window that may be made smaller than its designed area (a subwindow maximised
// in a small area, a large scale): it scrolls rather than cutting the form off. Asked its size,
// it wants the whole client.
class TClientScroll : public QScrollArea {
public:
    explicit TClientScroll(QWidget* parent) : QScrollArea(parent) {
        setWidgetResizable(true);
        setFrameShape(QFrame::NoFrame);
        setFocusPolicy(Qt::NoFocus);
    }
    QSize sizeHint() const override {
        if (!widget()) return QScrollArea::sizeHint();
        return widget()->minimumSize().expandedTo(widget()->sizeHint());
    }
};

// Reports the resizes of one widget.
class TResizeWatch : public QObject {
public:
    TResizeWatch(QWidget& widget, std::function<void()> resized) : resized_(std::move(resized)) {
        widget.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Resize) resized_();
        return false;
    }

private:
    std::function<void()> resized_;
};

TMainMenu* MainMenuOf(const TForm& form) {
    for (TComponent* c : form.Components())
        if (auto* menu = dynamic_cast<TMainMenu*>(c)) return menu;
    return nullptr;
}

}  // namespace

TFormWindow::TFormWindow(TForm& form, TKind kind, QMainWindow& mainWindow, QMdiArea& mdiArea)
    : TControlWidget(form, new QWidget), form_(form), kind_(kind), mainWindow_(&mainWindow) {
    BuildFrame(mainWindow, mdiArea);
    resizeWatch_ = std::make_unique<TResizeWatch>(*Widget(), [this] {
        if (onResized_) onResized_();
    });
}

TFormWindow::~TFormWindow() = default;

void TFormWindow::Discard() {
    menuBar_.reset();
    if (kind_ == TKind::Main || !frame_) {
        TControlWidget::Discard();
        return;
    }
    frame_->hide();
    frame_->deleteLater();
}

void TFormWindow::BuildFrame(QMainWindow& mainWindow, QMdiArea& mdiArea) {
    QWidget* client = Widget();
    if (kind_ == TKind::Main) {
        // The main form's client is never shown: it stays out of every window.
        frame_ = &mainWindow;
        return;
    }
    QWidget* container = kind_ == TKind::Dialog ? new QDialog(&mainWindow) : new QWidget;
    auto* column = new QVBoxLayout(container);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setSizeConstraint(kind_ == TKind::Dialog ? QLayout::SetFixedSize
                                                     : QLayout::SetMinimumSize);
    BindMenu(*container);
    if (kind_ == TKind::Dialog) {
        column->addWidget(client);
    } else {
        clientScroll_ = new TClientScroll(container);
        clientScroll_->setWidget(client);
        column->addWidget(clientScroll_);
    }
    container->setFocusPolicy(Qt::NoFocus);
    if (kind_ == TKind::MdiChild) {
        subWindow_ = mdiArea.addSubWindow(container);
        subWindow_->setAttribute(Qt::WA_DeleteOnClose, false);
        subWindow_->setFocusPolicy(Qt::NoFocus);
        frame_ = subWindow_.data();
    } else {
        frame_ = container;
        if (kind_ == TKind::Dialog) container->setWindowModality(Qt::ApplicationModal);
    }
}

// An MDI child's menus join the main window's bar, as MDI programs merge them, so that one set
// of accelerators reaches every menu.
void TFormWindow::BindMenu(QWidget& container) {
    TMainMenu* menu = MainMenuOf(form_);
    if (!menu) return;
    if (kind_ == TKind::MdiChild && mainWindow_) {
        menuBar_ = std::make_unique<TMenuBarBinding>(*menu, form_, *mainWindow_->menuBar(),
                                                     TMenuBarBinding::TBarUse::Merged);
        return;
    }
    menuBarWidget_ = new QMenuBar(&container);
    menuBarWidget_->setNativeMenuBar(false);
    container.layout()->setMenuBar(menuBarWidget_);
    menuBar_ = std::make_unique<TMenuBarBinding>(*menu, form_, *menuBarWidget_);
}

void TFormWindow::ComponentDestroyed(const TComponent& component) {
    if (!menuBar_) return;
    if (&component == static_cast<const TComponent*>(&menuBar_->Menu()))
        menuBar_->MenuDestroyed();
    else
        menuBar_->ItemDestroyed(component);
}

// The designed client area, grown where the controls reach beyond it.
QSize TFormWindow::ClientSize() const {
    QSize size(form_.Width() - 2 * kBorder,
               form_.Height() - 2 * kBorder - kCaption - (menuBar_ ? kMenuBar : 0));
    for (const TControl* child : form_.Controls())
        size =
            size.expandedTo(QSize(child->Left() + child->Width(), child->Top() + child->Height()));
    return size.expandedTo(QSize(0, 0));
}

void TFormWindow::FitToForm() {
    if (kind_ == TKind::Main) return;
    if (kind_ == TKind::Dialog) {
        Widget()->setFixedSize(ClientSize());
        frame_->adjustSize();
        return;
    }
    Widget()->setMinimumSize(ClientSize());
    QWidget* frame = subWindow_ ? static_cast<QWidget*>(subWindow_.data()) : frame_.data();
    // The layouts up to the frame learn the client's new size at once, not at their next pass.
    for (QWidget* w = clientScroll_; w; w = w == frame ? nullptr : w->parentWidget()) {
        w->updateGeometry();
        if (w->layout()) w->layout()->invalidate();
    }
    frame->resize(frame->sizeHint().expandedTo(frame->minimumSizeHint()));
    QRect room =
        subWindow_ && subWindow_->mdiArea() ? subWindow_->mdiArea()->viewport()->rect() : QRect();
    if (!subWindow_ && frame->screen()) room = frame->screen()->availableGeometry();
    QPoint at(form_.Left(), form_.Top());
    // A window that would stand partly outside the room moves in, as far as its size allows.
    if (room.isValid() && !room.isEmpty()) {
        at.setX(qMax(room.left(), qMin(at.x(), room.right() + 1 - frame->width())));
        at.setY(qMax(room.top(), qMin(at.y(), room.bottom() + 1 - frame->height())));
    }
    frame->move(at);
}

void TFormWindow::ApplyText() {
    if (frame_) frame_->setWindowTitle(form_.Caption());
}

void TFormWindow::ShowFrame() {
    if (!frame_) return;
    frame_->show();
    frame_->raise();
}

void TFormWindow::HideFrame() {
    if (frame_ && kind_ != TKind::Main) frame_->hide();
}

void TFormWindow::ActivateFrame() {
    if (!frame_) return;
    if (subWindow_ && subWindow_->mdiArea()) subWindow_->mdiArea()->setActiveSubWindow(subWindow_);
    // The window that holds the form becomes Qt's active window too, so that Qt never reports
    // another one as the user's choice.
    QWidget* window = frame_->window();
    window->raise();
    window->activateWindow();
}
