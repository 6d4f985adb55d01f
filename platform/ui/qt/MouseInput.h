#pragma once
// The mouse on one window of the program. Presses, motions and releases go to the form's drag
// manager, in twips of the client area; a double click goes to the control under it. Before
// anything in the window hears of the mouse (the control, the menu bar or the toolbar under the
// pointer), the form's pointer filter sees it, the pointer's coming and going included, and may
// refuse a press: then the double click it
// makes and the release that ends it are refused too.
#include <QEvent>
#include <QObject>
#include <QPoint>

#include <functional>

class QMouseEvent;

namespace platform::ui {
class Form;
}

namespace platform::ui::qt {

class MouseInput {
public:
    explicit MouseInput(Form& form) : m_form(&form) {}
    // The form is gone: nothing more reaches it.
    void detach() { m_form = nullptr; }
    // Pixels above the client area (the menu bar's).
    void setTop(int pixels) { m_top = pixels; }

    void press(const QMouseEvent& e);
    void move(const QMouseEvent& e);
    void release(const QMouseEvent& e);
    void doubleClick(const QMouseEvent& e);

    // The mouse on the window as the window system delivers it: true when the window refuses it.
    bool refuses(const QEvent& e);

private:
    // Where the pointer is, in twips of the client area.
    QPoint clientTwips(const QMouseEvent& e) const;

    Form* m_form;
    int m_top = 0;
    bool m_pressRefused = false;   // the last press was refused, and so is its release
};

// Sees the mouse as the window system delivers it to a window, before the window hands it on to
// what lies under the pointer, and asks that window's mouse input whether it may.
class PressFilter final : public QObject {
public:
    // The mouse input of the program's window behind a native window; null for any other.
    using Lookup = std::function<MouseInput*(QObject* window)>;
    explicit PressFilter(Lookup lookup) : m_lookup(std::move(lookup)) {}
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    Lookup m_lookup;
};

} // namespace platform::ui::qt
