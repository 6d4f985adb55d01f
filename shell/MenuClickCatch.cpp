/*
 * Decides, for the menu strip, whether a press is the click meant for the Menu button.
 * pointerOpened arms the wait with the button's screen area and the opening time, and clickOpened
 * clears everything. pointer filters each strip event: the pointer seen elsewhere ends the wait, a
 * press inside the area is caught, and later presses within the double-click time are refused.
 */
#include "shell/MenuClickCatch.h"

namespace shell {

namespace ui = platform::ui;

void MenuClickCatch::pointerOpened(std::int64_t now, const ui::Rect& menuArea) {
    *this = {};
    m_openedAt = now;
    m_menuArea = menuArea;
    m_awaiting = true;
}

void MenuClickCatch::clickOpened() {
    *this = {};
}

void MenuClickCatch::catchClick(std::int64_t now) {
    m_awaiting = false;
    m_caughtAt = now;
}

void MenuClickCatch::seenAt(int screenX, int screenY) {
    if (!m_menuArea.contains(screenX, screenY)) m_awaiting = false;
}

void MenuClickCatch::pointerOnGame(int screenX, int screenY) {
    seenAt(screenX, screenY);
}

bool MenuClickCatch::pointer(const ui::PointerEvent& e, std::int64_t now, std::int64_t doubleClickMs) {
    switch (e.type) {
    case ui::PointerEvent::Move:
    case ui::PointerEvent::Enter:
        seenAt(e.screenX, e.screenY);
        return false;
    case ui::PointerEvent::Leave:
        m_awaiting = false;
        return false;
    case ui::PointerEvent::Release:
        // The double-click time runs from the end of the caught click.
        if (m_caughtDown) m_caughtAt = now;
        m_caughtDown = false;
        return false;
    case ui::PointerEvent::Press:
        break;
    }
    // Each refused press moves the window on. With a catch at 1000 and 500 ms, a press at 1400 is
    // refused, and the window then runs to 1900.
    if (m_caughtAt && now - *m_caughtAt <= doubleClickMs) {
        m_caughtAt = now;
        m_caughtDown = true;
        return true;
    }
    if (m_awaiting && m_menuArea.contains(e.screenX, e.screenY)) {
        catchClick(now);
        m_caughtDown = true;
        return true;
    }
    m_awaiting = false;
    // Opened at 0: a press at 499 is refused, one at 500 runs.
    return m_openedAt && now - *m_openedAt < HoldMs;
}

bool MenuClickCatch::menuButtonClicked(std::int64_t now) {
    if (!m_awaiting) return false;
    catchClick(now);
    return true;
}

} // namespace shell
