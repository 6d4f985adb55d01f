/*
 * Turns Qt mouse events on a window into calls on the form's drag manager and double clicks on
 * controls, with buttons and modifiers packed into bit codes and points moved into the client
 * area. refuses puts each raw pointer event before the form's pointer filter, remembering a
 * refused press for its double click and release. PressFilter calls it for window objects before
 * Qt hands the event on.
 */
#include "platform/ui/qt/MouseInput.h"

#include "platform/ui/Form.h"
#include "platform/ui/qt/QtConvert.h"

#include <QMouseEvent>

#include <utility>

namespace platform::ui::qt {

namespace {

// Left 1, right 2, middle 4, any other button 0; buttonsCode ORs the held buttons, so left with
// middle gives 5.
int buttonCode(Qt::MouseButton b) { return b == Qt::LeftButton ? 1 : b == Qt::RightButton ? 2 : b == Qt::MiddleButton ? 4 : 0; }
int buttonsCode(Qt::MouseButtons b) {
    return (b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) | (b & Qt::MiddleButton ? 4 : 0);
}
// Shift 1, Control 2, Alt 4, combined by OR: Shift with Alt gives 5.
int shiftCode(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

} // namespace

QPoint MouseInput::clientTwips(const QMouseEvent& e) const {
    // With a 20-pixel menu bar, a point at (10, 30) is client point (10, 10), which is then scaled
    // by Tw.
    return (e.position().toPoint() - QPoint(0, m_top)) * Tw;
}

void MouseInput::press(const QMouseEvent& e) {
    if (!m_form) return;
    const QPoint at = clientTwips(e);
    guarded([&] { m_form->drag().press(at.x(), at.y(), buttonCode(e.button()), shiftCode(e.modifiers())); });
}

void MouseInput::move(const QMouseEvent& e) {
    if (!m_form) return;
    const QPoint at = clientTwips(e);
    // A move reports every held button; a press or release reports only the button that changed.
    guarded([&] { m_form->drag().move(at.x(), at.y(), buttonsCode(e.buttons()), shiftCode(e.modifiers())); });
}

void MouseInput::release(const QMouseEvent& e) {
    if (!m_form) return;
    const QPoint at = clientTwips(e);
    guarded([&] { m_form->drag().release(at.x(), at.y(), buttonCode(e.button()), shiftCode(e.modifiers())); });
}

void MouseInput::doubleClick(const QMouseEvent& e) {
    if (!m_form) return;
    const QPoint at = clientTwips(e);
    Control* under = m_form->controlAt(at.x(), at.y());
    // Goes straight to the control under the point, not through the drag manager; over no control
    // or a disabled one nothing happens.
    if (under && under->Enabled) guarded([&] { under->dblClick(); });
}

bool MouseInput::refuses(const QEvent& e) {
    // With no form, an unloaded form or no filter, nothing is refused.
    if (!m_form || !m_form->loaded() || !m_form->pointerFilter) return false;
    PointerEvent pointer;
    switch (e.type()) {
    case QEvent::MouseButtonPress: pointer.type = PointerEvent::Press; break;
    // The second press of a double click came just before as a press of its own.
    case QEvent::MouseButtonDblClick: return m_pressRefused;
    case QEvent::MouseButtonRelease: pointer.type = PointerEvent::Release; break;
    case QEvent::MouseMove: pointer.type = PointerEvent::Move; break;
    case QEvent::Enter: pointer.type = PointerEvent::Enter; break;
    case QEvent::Leave: pointer.type = PointerEvent::Leave; break;
    default: return false;
    }
    if (pointer.type != PointerEvent::Leave) {
        // The window system tells where the pointer came in; an entry it does not place says nothing.
        const auto* placed = dynamic_cast<const QSinglePointEvent*>(&e);
        if (!placed) return false;
        const QPointF at = placed->globalPosition();
        // The position is truncated to whole pixels before scaling: an x of 12.7 counts as 12.
        pointer.screenX = static_cast<int>(at.x()) * Tw;
        pointer.screenY = static_cast<int>(at.y()) * Tw;
    }
    bool refuse = false;
    guarded([&] { refuse = m_form->pointerFilter(pointer); });
    if (pointer.type == PointerEvent::Press) return m_pressRefused = refuse;
    // The filter still sees the release but its answer is dropped: the release is refused exactly
    // when its press was, and the flag is cleared.
    if (pointer.type == PointerEvent::Release) return std::exchange(m_pressRefused, false);
    // Moves, entries and leaves are shown to the filter but never refused.
    return false;
}

bool PressFilter::eventFilter(QObject* watched, QEvent* e) {
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
    case QEvent::Enter:
    case QEvent::Leave:
        break;
    default:
        return false;
    }
    // Only window objects are asked, so widgets and other objects pass untouched.
    if (!watched->isWindowType()) return false;
    MouseInput* input = m_lookup(watched);
    return input && input->refuses(*e);
}

} // namespace platform::ui::qt
