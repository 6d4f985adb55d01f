#include "platform/ui/qt/MouseInput.h"

#include "platform/ui/Form.h"
#include "platform/ui/qt/QtConvert.h"

#include <QMouseEvent>

#include <utility>

namespace platform::ui::qt {

namespace {

int buttonCode(Qt::MouseButton b) { return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 0; }
int buttonsCode(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}
int shiftCode(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

} // namespace

void MouseInput::press(const QMouseEvent& e) {
    if (!m_form) return;
    const QPoint at = e.position().toPoint() - QPoint(0, m_top);
    guarded([&] { m_form->drag().press(at.x() * Tw, at.y() * Tw, buttonCode(e.button()), shiftCode(e.modifiers())); });
}

void MouseInput::move(const QMouseEvent& e) {
    if (!m_form) return;
    const QPoint at = e.position().toPoint() - QPoint(0, m_top);
    guarded([&] { m_form->drag().move(at.x() * Tw, at.y() * Tw, buttonsCode(e.buttons()), shiftCode(e.modifiers())); });
}

void MouseInput::release(const QMouseEvent& e) {
    if (!m_form) return;
    const QPoint at = e.position().toPoint() - QPoint(0, m_top);
    guarded([&] { m_form->drag().release(at.x() * Tw, at.y() * Tw, buttonCode(e.button()), shiftCode(e.modifiers())); });
}

void MouseInput::doubleClick(const QMouseEvent& e) {
    if (!m_form) return;
    const QPoint at = e.position().toPoint() - QPoint(0, m_top);
    Control* under = m_form->controlAt(at.x() * Tw, at.y() * Tw);
    if (under && under->Enabled) guarded([&] { under->dblClick(); });
}

bool MouseInput::refuses(QEvent::Type type) {
    if (type == QEvent::MouseButtonRelease) return std::exchange(m_pressRefused, false);
    bool refuse = false;
    if (m_form && m_form->loaded() && m_form->refusesPresses) guarded([&] { refuse = m_form->refusesPresses(); });
    m_pressRefused = refuse;
    return refuse;
}

bool PressFilter::eventFilter(QObject* watched, QEvent* e) {
    const QEvent::Type type = e->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return false;
    if (!watched->isWindowType()) return false;
    MouseInput* input = m_lookup(watched);
    return input && input->refuses(type);
}

} // namespace platform::ui::qt
