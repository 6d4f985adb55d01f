#pragma once
// Shows the program's windows and controls with Qt Widgets and feeds the user's mouse, keyboard,
// activation and close events, and the timers' ticks, back into them. One per program.
#include "platform/ui/Desktop.h"
#include "platform/ui/Timer.h"

#include <QHash>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class QAction;
class QTimer;

namespace platform::ui::qt {

class FormWindow;
class PressFilter;

class QtBinding final : public ViewHost, public TimerHost {
public:
    // Installs itself into the desktop and as the picture decoder; needs a QApplication.
    QtBinding();
    ~QtBinding() override;

    void formLoaded(Form& form) override;
    void formChanged(Form& form) override;
    void formGone(Form& form) override;
    void controlChanged(Control& control) override;
    void controlGone(Control& control) override;
    void repaintNow(Control& control) override;
    void formShown(Form& form) override;
    void formActivated(Form& form) override;
    void formRaised(Form& form) override;
    void runModal(Form& form) override;
    void dragChanged(Form& form) override;
    void scheduleCollect() override;
    void pointerChanged(int pointer) override;

    void timerChanged(Timer& timer, bool gone) override;
    void queue(std::function<void()> work) override;

    // The window showing a form (null when it has none); tests look at it.
    QWidget* widgetOf(Form& form) const;
    QWidget* widgetOf(Control& control) const;
    // The action a menu item shows as (null when it has none).
    QAction* actionOf(Control& menuItem) const;

    // The window a box, prompt or file picker opens over: the program's active window or, while
    // another program has the focus, its main window when that is on the screen; null otherwise.
    // A box that has just closed leaves no window active until the window system gives the focus
    // back, a moment later (or never, where no window manager runs): the next box of the same
    // handler opens over the window the closed one opened over, while that is loaded and shown.
    QWidget* boxOwner() const;

    // A box, prompt or file picker while it is open: the window it opens over, taken when it
    // opens, and left to the next box when it closes.
    class OpenBox {
    public:
        explicit OpenBox(QtBinding& binding) : m_binding(binding), m_owner(binding.boxOwner()) {}
        ~OpenBox() { m_binding.boxClosed(m_owner); }
        OpenBox(const OpenBox&) = delete;
        OpenBox& operator=(const OpenBox&) = delete;
        QWidget* owner() const { return m_owner; }

    private:
        QtBinding& m_binding;
        QPointer<QWidget> m_owner;
    };

private:
    FormWindow* windowOf(const Form* form) const { return form ? m_forms.value(form, nullptr) : nullptr; }
    // Brings the form's window up to date, above its owner's when it has one.
    void syncWindow(Form& form, FormWindow& window);
    void boxClosed(QWidget* owner);

    QHash<const Form*, FormWindow*> m_forms;
    QHash<Timer*, QTimer*> m_timers;
    // Parent of the queued work's timers: what has not run yet goes with the binding.
    QObject m_queued;
    bool m_collectPending = false;
    bool m_busyPointer = false;
    QMetaObject::Connection m_focusWatch;
    QMetaObject::Connection m_screenWatch;
    std::unique_ptr<PressFilter> m_pressFilter;
    // The window the box that has just closed opened over, until the event loop runs again.
    QPointer<QWidget> m_closedBoxOwner;
};

} // namespace platform::ui::qt
