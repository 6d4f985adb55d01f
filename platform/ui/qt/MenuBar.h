#pragma once
// The menu bar of one window, built once over the window's tree of menu items: the items added
// with no container make up the bar, the others the menus under their container item. It sits
// above the window's client area.
#include <QHash>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace platform::ui {
class Control;
class Form;
class MenuItem;
} // namespace platform::ui

namespace platform::ui::qt {

class MenuBar {
public:
    // Builds the bar on the window when the form has menu items; nothing otherwise.
    MenuBar(QWidget& window, const Form& form);

    // Pixels the bar takes above the client area; 0 without a bar.
    int height() const { return m_height; }
    void setWidth(int pixels);
    // Shows the item's caption, state and visibility again; false when the control is no item of
    // this bar.
    bool sync(const Control& item);
    void forget(const Control& item);
    QAction* actionOf(const Control& item) const { return m_actions.value(&item, nullptr); }

private:
    void build(MenuItem& item, QMenu* into, const Form& form);

    QWidget& m_window;
    QMenuBar* m_bar = nullptr;
    QHash<const Control*, QAction*> m_actions;
    int m_height = 0;
};

} // namespace platform::ui::qt
