#include "platform/ui/qt/FormWindow.h"

#include "platform/ui/Desktop.h"
#include "platform/ui/Form.h"
#include "platform/ui/qt/MenuBar.h"
#include "platform/ui/qt/QtConvert.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QHelpEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

namespace platform::ui::qt {

namespace {

// The frame the window manager puts around the window, from the form's border style.
Qt::WindowFlags flagsFor(const Form& form) {
    if (form.BorderStyle == vbBSNone) return Qt::Window | Qt::FramelessWindowHint;
    if (form.BorderStyle == vbSizable) return Qt::Window;
    // A fixed frame: a title bar, the window menu and close, and minimise and maximise only where
    // the window takes them (a dialog minimised would take the window it belongs to along,
    // maximised it would cover it).
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                            Qt::WindowCloseButtonHint;
    if (form.offersState(vbMinimized)) flags |= Qt::WindowMinimizeButtonHint;
    if (form.offersState(vbMaximized)) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// What the pointer carries while a control is dragged: the control's picture, or an outline.
class DragIcon final : public QWidget {
public:
    explicit DragIcon(QWidget* parent, const Picture& picture) : QWidget(parent), m_picture(picture) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (const QImage* image = imageOf(m_picture)) p.drawImage(rect(), *image);
        else p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

private:
    const Picture& m_picture;
};

} // namespace

FormWindow::FormWindow(Form& form) : QWidget(nullptr), m_form(&form), m_mouse(form) {
    setMouseTracking(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
    for (Control* control : form.controls()) {
        std::unique_ptr<ControlView> view = makeView(*control, *this);
        if (!view) continue;
        m_viewOf.insert(control, view.get());
        m_views.push_back(std::move(view));
        sync(*control);
    }
    m_menuBar = std::make_unique<MenuBar>(*this, form);
    m_top = m_menuBar->height();
    m_mouse.setTop(m_top);
    m_dragIcon = new DragIcon(this, m_dragPicture);
    syncWindow();
    // Where the window system knows a frame before the window is shown, the first window placed
    // already leaves room for it.
    if (!(windowFlags() & Qt::FramelessWindowHint)) {
        winId();
        noteFrame();
    }
}

FormWindow::~FormWindow() = default;

void FormWindow::detach() {
    m_form = nullptr;
    m_mouse.detach();
    m_viewOf.clear();
    m_views.clear();
}

QWidget* FormWindow::widgetOf(const Control& control) const {
    const ControlView* view = viewOf(control);
    return view ? view->widget() : nullptr;
}

QAction* FormWindow::actionOf(const Control& control) const {
    return m_menuBar ? m_menuBar->actionOf(control) : nullptr;
}

void FormWindow::syncWindow() {
    if (!m_form) return;
    if (m_inStateChange) {
        // The window's state is changing under the window system's hands: what the program wants
        // of the window is applied once that change is over.
        QTimer::singleShot(0, this, [this] { syncWindow(); });
        return;
    }
    // Given again only when they change: new flags take the window off the screen.
    const Qt::WindowFlags flags = flagsFor(*m_form);
    if (m_flags != flags) {
        m_flags = flags;
        setWindowFlags(flags);
    }
    setWindowTitle(qs(m_form->Caption));
    const int state = m_form->WindowState;
    if (state == vbNormal && isMaximized() && m_normalSize.isValid() && !m_restoring) {
        // Back from maximised: the window takes its normal size again at once, so the program
        // centres it by that size, whatever the window manager reports on its way back.
        m_restoring = true;
        m_form->Width.setQuietly(m_normalSize.width() * Tw);
        m_form->Height.setQuietly((m_normalSize.height() - m_top) * Tw);
    }
    if (state == vbNormal) {
        const QRect wanted = modelGeometry();
        // A window that cannot be maximised keeps the size the program gives it.
        const bool fixed = !m_form->offersState(vbMaximized);
        if (fixed && (minimumSize() != wanted.size() || maximumSize() != wanted.size())) {
            m_settingGeometry = true;
            setFixedSize(wanted.size());
            m_settingGeometry = false;
        } else if (!fixed && minimumSize() == maximumSize()) {
            setMinimumSize(0, 0);
            setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        }
        if ((m_restoring || (!isMaximized() && !isMinimized())) && geometry() != wanted) {
            m_settingGeometry = true;
            setGeometry(wanted);
            m_settingGeometry = false;
        }
    }
    if (m_form->Visible) {
        if (state == vbMinimized && !isMinimized()) showMinimized();
        else if (state == vbMaximized && !isMaximized()) {
            m_normalSize = geometry().size();
            showMaximized();
        } else if (state == vbNormal && (isMinimized() || isMaximized() || !isVisible())) showNormal();
        else if (!isVisible()) show();
    } else if (isVisible()) {
        hide();
    }
    if (!m_form->Visible && m_modal) m_modal->quit();
    relayout();
}

void FormWindow::keepAbove(FormWindow& owner) {
    // The window manager reads the hint when the window appears, so it is given before the window
    // is shown.
    if (!m_form || !m_form->Visible || isVisible()) return;
    winId();
    owner.winId();
    QWindow* window = windowHandle();
    if (!window || !owner.windowHandle()) return;
    // Window managers keep only a dialog above the window it belongs to. The native window is
    // told so directly: remaking the widget as a dialog would lose the place the program gave it.
    if (window->type() != Qt::Dialog) window->setFlags((window->flags() & ~Qt::WindowType_Mask) | Qt::Dialog);
    if (window->transientParent() != owner.windowHandle()) window->setTransientParent(owner.windowHandle());
}

QRect FormWindow::modelGeometry() const {
    return QRect(m_form->Left / Tw, m_form->Top / Tw, m_form->Width / Tw, m_form->Height / Tw + m_top);
}

void FormWindow::relayout() {
    if (!m_form) return;
    for (const auto& view : m_views) place(*view);
}

void FormWindow::place(ControlView& view) {
    QWidget* widget = view.widget();
    if (!widget) return;
    widget->setGeometry(pixels(m_form->placeOf(view.control())).translated(0, m_top));
    widget->setVisible(view.control().shownOnScreen());
}

void FormWindow::sync(Control& control) {
    if (!m_form) return;
    if (m_menuBar && m_menuBar->sync(control)) return;
    ControlView* view = viewOf(control);
    if (!view) return;
    view->sync();
    if (view->movesOthers()) relayout();
    else place(*view);
}

void FormWindow::forget(Control& control) {
    if (m_menuBar) m_menuBar->forget(control);
    if (ControlView* view = m_viewOf.take(&control))
        std::erase_if(m_views, [view](const std::unique_ptr<ControlView>& v) { return v.get() == view; });
}

void FormWindow::repaintNow(Control& control) {
    QWidget* child = widgetOf(control);
    if (!child) return;
    child->repaint();
    repaint(child->geometry());
}

void FormWindow::runModal() {
    if (!m_form) return;
    QEventLoop loop;
    m_modal = &loop;
    setWindowModality(Qt::ApplicationModal);
    syncWindow();
    if (m_form->Visible && m_form->loaded()) loop.exec();
    m_modal = nullptr;
}

void FormWindow::endModal() {
    if (m_modal) m_modal->quit();
}

void FormWindow::dragChanged() {
    if (!m_form) return;
    DragManager& drag = m_form->drag();
    Control* source = drag.source();
    if (!source) {
        m_dragIcon->hide();
        return;
    }
    const ControlView* view = viewOf(*source);
    m_dragPicture = view ? view->dragPicture() : Picture{};
    const QSize size = imageOf(m_dragPicture) ? imageOf(m_dragPicture)->size() : QSize(32, 32);
    m_dragIcon->setGeometry(drag.cursorX() / Tw - size.width() / 2, drag.cursorY() / Tw - size.height() / 2, size.width(),
                            size.height());
    m_dragIcon->raise();
    m_dragIcon->show();
    m_dragIcon->update();
}

bool FormWindow::event(QEvent* e) {
    // Once drawn the window has its frame: the windows opened later leave room for it, moved or
    // not. Asked at the first drawing only; moves and activations keep it up to date.
    if (e->type() == QEvent::Paint && !m_frameNoted) m_frameNoted = noteFrame();
    if (m_form && e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        Control* under = m_form->controlAt(help->pos().x() * Tw, help->pos().y() * Tw);
        if (under && !under->ToolTipText->empty()) QToolTip::showText(help->globalPos(), qs(under->ToolTipText), this);
        else QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

void FormWindow::changeEvent(QEvent* e) {
    if (!m_form) return QWidget::changeEvent(e);
    if (e->type() == QEvent::ActivationChange) noteFrame();
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_form->loaded()) {
        guarded([&] { Desktop::instance().activate(*m_form); });
    } else if (e->type() == QEvent::WindowStateChange) {
        const int state = isMinimized() ? vbMinimized : isMaximized() ? vbMaximized : vbNormal;
        m_inStateChange = true;
        guarded([&] { m_form->stateChangedByUser(state); });
        m_inStateChange = false;
        if (m_form && m_restoring && state == vbNormal) {
            // The window manager may bring back a size of its own: the program's wins.
            m_settingGeometry = true;
            setGeometry(modelGeometry());
            m_settingGeometry = false;
        }
    }
    QWidget::changeEvent(e);
}

void FormWindow::noteClientPlace() {
    // The client area's place, as setGeometry takes it: with the window manager's frame counted
    // in, every open and close of the menu strip would creep the window upwards.
    if (!m_form || !m_form->loaded() || m_form->WindowState != vbNormal || m_settingGeometry || m_restoring || !isVisible())
        return;
    m_form->Left.setQuietly(geometry().x() * Tw);
    m_form->Top.setQuietly(geometry().y() * Tw);
}

void FormWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (!m_form || !m_form->loaded()) return;
    noteClientPlace();
    m_menuBar->setWidth(width());
    // On the way back from maximised the sizes passing by are the window manager's, not the
    // player's: the way back ends when the window has its normal size again.
    if (m_restoring) {
        const QRect wanted = modelGeometry();
        if (size() != wanted.size() && !isMaximized() && ++m_restoreSteps < 8) {
            m_settingGeometry = true;
            setGeometry(wanted);
            m_settingGeometry = false;
            return;
        }
        m_restoring = false;
        m_restoreSteps = 0;
    }
    guarded([&] { m_form->resizedByUser(width() * Tw, (height() - m_top) * Tw); });
    relayout();
}

void FormWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    noteFrame();
    noteClientPlace();
}

void FormWindow::closeEvent(QCloseEvent* e) {
    // The window manager's close is the user's close: the form decides, and unloading takes the
    // window away.
    e->ignore();
    if (m_form && m_form->loaded()) guarded([&] { m_form->closeByUser(); });
}

bool FormWindow::noteFrame() {
    // The window manager frames every framed window alike: what it put around this one is what
    // the next window opened must leave room for on the screen.
    if (!windowHandle() || isMaximized() || isMinimized() || (windowFlags() & Qt::FramelessWindowHint)) return false;
    // Asked of the window system itself: the widget's own idea of its frame may be older.
    const QMargins frame = windowHandle()->frameMargins();
    if (frame.isNull()) return false;
    Desktop::instance().setFrameMargins({frame.left() * Tw, frame.top() * Tw, frame.right() * Tw, frame.bottom() * Tw});
    return true;
}

} // namespace platform::ui::qt
