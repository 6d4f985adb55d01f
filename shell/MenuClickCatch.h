#pragma once
// The click meant for the Menu button. Merely pointing at Menu opens the strip over it, so the
// click the player meant for the button lands on the strip, on whatever lies there under the
// button ("Game", "Settings", the toolbar's first buttons), or on the button itself when the
// strip had not come up yet. That click runs nothing, however late it comes, doubled or not: it
// is the first click over the button's place on the screen while the pointer has stayed there
// since the opening. Only the pointer seen anywhere else ends the wait: a motion on the strip or
// on the game window outside that place, the pointer coming onto the strip outside it, or the
// pointer leaving the strip. A player who wants what lies there without first moving off Menu
// clicks twice; a click taken as a choice could cost him his game. A double click, and any press
// that follows it within the double-click time, belong to the caught click; the next click runs.
// Elsewhere on the strip, presses run nothing for the first half second after the pointer opened
// it. A strip opened by a click on Menu runs its first click at once.
#include "platform/ui/Form.h"
#include "platform/ui/Geometry.h"

#include <cstdint>
#include <optional>

namespace shell {

class MenuClickCatch {
public:
    static constexpr std::int64_t HoldMs = 500;

    // The pointer opened the strip at `now` (ms), over the Menu button at `menuArea` (screen
    // twips).
    void pointerOpened(std::int64_t now, const platform::ui::Rect& menuArea);
    // A click on Menu opened it.
    void clickOpened();
    // The mouse on the strip; true refuses the press.
    bool pointer(const platform::ui::PointerEvent& e, std::int64_t now, std::int64_t doubleClickMs);
    // The pointer moved on the game window, at a point of the screen (twips), while the strip is open.
    void pointerOnGame(int screenX, int screenY);
    // A click reached the Menu button itself while the strip is open: true when it is the click
    // meant for the button, which leaves the strip open.
    bool menuButtonClicked(std::int64_t now);

private:
    void catchClick(std::int64_t now);
    // The pointer was seen at a point: anywhere but Menu's place, the click meant for Menu has
    // not come.
    void seenAt(int screenX, int screenY);

    std::optional<std::int64_t> m_openedAt;
    platform::ui::Rect m_menuArea;
    bool m_awaiting = false;                 // the click meant for Menu has not come yet
    std::optional<std::int64_t> m_caughtAt;  // the caught click's last press or release
    bool m_caughtDown = false;               // a caught press waits for its release
};

} // namespace shell
