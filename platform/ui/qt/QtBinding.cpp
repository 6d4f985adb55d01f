#include "platform/ui/qt/QtBinding.h"

#include "platform/ui/Form.h"
#include "platform/ui/Screen.h"
#include "platform/ui/qt/FormWindow.h"
#include "platform/ui/qt/MouseInput.h"
#include "platform/ui/qt/QtConvert.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QStyleHints>
#include <QTimer>
#include <QWindow>

namespace platform::ui::qt {

QtBinding::QtBinding() {
    Desktop& desktop = Desktop::instance();
    desktop.setViewHost(this);
    desktop.setTimerHost(this);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const auto tell = [screen] {
            const QRect whole = screen->geometry(), free = screen->availableGeometry();
            Desktop::instance().setScreenSize(whole.width() * Tw, whole.height() * Tw);
            Desktop::instance().setWorkArea({free.x() * Tw, free.y() * Tw, free.width() * Tw, free.height() * Tw});
        };
        tell();
        // Panels come and go, screens change size: windows opened later keep to what is free then.
        m_screenWatch = QObject::connect(screen, &QScreen::availableGeometryChanged, tell);
    }
    desktop.setDoubleClickMs(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // The help window is a window of the program but no form: when it takes the focus, the form
    // that had it loses it, as the menu strip and the About window must hear to close.
    m_focusWatch = QObject::connect(qApp, &QGuiApplication::focusWindowChanged, [this](QWindow* window) {
        if (!window || window->modality() != Qt::NonModal) return;
        if (window->type() != Qt::Window && window->type() != Qt::Dialog) return;
        for (FormWindow* form : std::as_const(m_forms))
            if (form->windowHandle() == window) return;
        guarded([] { Desktop::instance().deactivate(); });
    });
    m_pressFilter = std::make_unique<PressFilter>([this](QObject* window) -> MouseInput* {
        for (FormWindow* form : std::as_const(m_forms))
            if (form->windowHandle() == window) return &form->mouse();
        return nullptr;
    });
    qApp->installEventFilter(m_pressFilter.get());
    Picture::setDecoder([](const std::string& path, Picture::Data& out) {
        auto image = std::make_shared<QImage>(QString::fromStdString(path));
        if (image->isNull()) return false;
        out.width = image->width();
        out.height = image->height();
        out.native = std::move(image);
        return true;
    });
}

QtBinding::~QtBinding() {
    Desktop& desktop = Desktop::instance();
    if (desktop.viewHost() == this) desktop.setViewHost(nullptr);
    if (desktop.timerHost() == this) desktop.setTimerHost(nullptr);
    QObject::disconnect(m_focusWatch);
    QObject::disconnect(m_screenWatch);
    qApp->removeEventFilter(m_pressFilter.get());
    Picture::setDecoder({});
    for (FormWindow* window : std::as_const(m_forms)) delete window;
    for (QTimer* timer : std::as_const(m_timers)) delete timer;
}

void QtBinding::formLoaded(Form& form) {
    if (!m_forms.contains(&form)) m_forms.insert(&form, new FormWindow(form));
}

void QtBinding::syncWindow(Form& form, FormWindow& window) {
    if (FormWindow* owner = windowOf(form.owner())) window.keepAbove(*owner);
    window.syncWindow();
}

void QtBinding::formChanged(Form& form) {
    if (FormWindow* window = windowOf(&form)) syncWindow(form, *window);
}

void QtBinding::formGone(Form& form) {
    if (FormWindow* window = m_forms.take(&form)) {
        window->endModal();
        window->detach();
        window->hide();
        window->deleteLater();
    }
}

void QtBinding::controlChanged(Control& control) {
    if (FormWindow* window = windowOf(control.form())) window->sync(control);
}

void QtBinding::controlGone(Control& control) {
    if (FormWindow* window = windowOf(control.form())) window->forget(control);
}

void QtBinding::repaintNow(Control& control) {
    if (FormWindow* window = windowOf(control.form())) window->repaintNow(control);
}

void QtBinding::formShown(Form& form) {
    FormWindow* window = windowOf(&form);
    if (!window) return;
    syncWindow(form, *window);
    // Queued, so a window that shows itself again while another one is being activated (the
    // game-over dialog losing the focus) comes forward once that activation is over.
    QTimer::singleShot(0, window, [window] {
        if (!window->isVisible()) return;
        window->raise();
        window->activateWindow();
    });
}

void QtBinding::formActivated(Form& form) {
    FormWindow* window = windowOf(&form);
    // Only while the program has the focus: a window closed while the player is in another
    // program takes nothing from it. At once, while the closing window is still on the screen: a
    // window manager that sees it go first gives the focus elsewhere, and then refuses the
    // request as older than its own choice.
    if (window && window->isVisible() && QGuiApplication::focusWindow()) window->activateWindow();
}

void QtBinding::formRaised(Form& form) {
    FormWindow* window = windowOf(&form);
    if (!window) return;
    // Queued for the same reason as showing: the activation that sent the window back is over
    // first. Raised only: the keyboard stays with the window the player clicked.
    QTimer::singleShot(0, window, [window] {
        if (window->isVisible()) window->raise();
    });
}

void QtBinding::runModal(Form& form) {
    if (FormWindow* window = windowOf(&form)) window->runModal();
}

void QtBinding::dragChanged(Form& form) {
    if (FormWindow* window = windowOf(&form)) window->dragChanged();
}

void QtBinding::pointerChanged(int pointer) {
    // The hourglass lies over every window of the program until the pointer is set back.
    const bool busy = pointer == vbHourglass;
    if (busy == m_busyPointer) return;
    m_busyPointer = busy;
    if (busy) QApplication::setOverrideCursor(Qt::WaitCursor);
    else QApplication::restoreOverrideCursor();
}

void QtBinding::scheduleCollect() {
    if (m_collectPending) return;
    m_collectPending = true;
    QTimer::singleShot(0, [this] {
        m_collectPending = false;
        guarded([] { Desktop::instance().collect(); });
    });
}

void QtBinding::timerChanged(Timer& timer, bool gone) {
    if (gone) {
        delete m_timers.take(&timer);
        return;
    }
    QTimer* clock = m_timers.value(&timer, nullptr);
    if (!clock) {
        clock = new QTimer;
        m_timers.insert(&timer, clock);
        QObject::connect(clock, &QTimer::timeout, clock, [&timer] { guarded([&] { timer.fire(); }); });
    }
    clock->stop();
    if (timer.running()) clock->start(timer.Interval);
}

void QtBinding::queue(std::function<void()> work) {
    // A timer of no delay rather than a queued call: it runs once the events waiting now have
    // been handled, and, being a timer, never while a request holds the windows.
    auto* soon = new QTimer(&m_queued);
    soon->setSingleShot(true);
    QObject::connect(soon, &QTimer::timeout, soon, [soon, work = std::move(work)] {
        soon->deleteLater();
        guarded(work);
    });
    soon->start(0);
}

QWidget* QtBinding::widgetOf(Form& form) const {
    return windowOf(&form);
}

QWidget* QtBinding::widgetOf(Control& control) const {
    const FormWindow* window = windowOf(control.form());
    return window ? window->widgetOf(control) : nullptr;
}

QAction* QtBinding::actionOf(Control& menuItem) const {
    const FormWindow* window = windowOf(menuItem.form());
    return window ? window->actionOf(menuItem) : nullptr;
}

QWidget* QtBinding::boxOwner() const {
    if (QWidget* active = QApplication::activeWindow()) return active;
    if (QWidget* owner = m_closedBoxOwner; owner && owner->isVisible()) {
        const auto* window = dynamic_cast<const FormWindow*>(owner);
        if (!window || (window->form() && window->form()->loaded())) return owner;
    }
    const Form* main = Desktop::instance().mainForm();
    FormWindow* window = main && main->loaded() ? windowOf(main) : nullptr;
    return window && window->isVisible() ? window : nullptr;
}

void QtBinding::boxClosed(QWidget* owner) {
    m_closedBoxOwner = owner;
    // Forgotten once the event loop runs: a box that opens later (the poll's, while the player is in
    // another program) goes by the active window again, or the main window, never by an old box.
    queue([this] { m_closedBoxOwner = nullptr; });
}

} // namespace platform::ui::qt
