/*
 * Builds a Qt menu bar on the window from the form's menu items: the constructor adds the
 * top-level items and build recurses through each item's children, making separators, submenus or
 * plain actions. Each built item is recorded with its action, which sync later updates from the
 * item and forget hides. An item with a shortcut also has its action added to the window.
 */
#include "platform/ui/qt/MenuBar.h"

#include "platform/ui/Form.h"
#include "platform/ui/Menus.h"
#include "platform/ui/qt/QtConvert.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <algorithm>
#include <vector>

namespace platform::ui::qt {

namespace {

// The menu items lying directly under parent (null: the bar itself), in the order added.
std::vector<MenuItem*> itemsUnder(const Form& form, const Control* parent) {
    // Walks every control of the form on each call, keeping the order of form.controls().
    std::vector<MenuItem*> out;
    for (Control* control : form.controls())
        if (auto* item = dynamic_cast<MenuItem*>(control); item && item->container() == parent) out.push_back(item);
    return out;
}

} // namespace

MenuBar::MenuBar(QWidget& window, const Form& form) : m_window(window) {
    const std::vector<MenuItem*> top = itemsUnder(form, nullptr);
    // A form with no top-level item gets no bar, and height() stays 0.
    if (top.empty()) return;
    m_bar = new QMenuBar(&window);
    m_bar->setNativeMenuBar(false);
    for (MenuItem* item : top) build(*item, nullptr, form);
    m_height = m_bar->sizeHint().height();
    // The bar is at least as wide as the window, and wider when form.Width / Tw is larger.
    m_bar->setGeometry(0, 0, std::max(window.width(), form.Width / Tw), m_height);
}

void MenuBar::build(MenuItem& item, QMenu* into, const Form& form) {
    // Captions keep their "&" access keys: Qt marks them the same way.
    const std::vector<MenuItem*> below = itemsUnder(form, &item);
    QAction* action = nullptr;
    // The separator test comes first, so a separator never becomes a submenu, even with items
    // under it.
    if (item.separator()) {
        action = into ? into->addSeparator() : m_bar->addSeparator();
    } else if (!below.empty()) {
        QMenu* menu = into ? into->addMenu(qs(item.Caption)) : m_bar->addMenu(qs(item.Caption));
        action = menu->menuAction();
        for (MenuItem* child : below) build(*child, menu, form);
    } else {
        action = into ? into->addAction(qs(item.Caption)) : m_bar->addAction(qs(item.Caption));
        MenuItem* clicked = &item;
        QObject::connect(action, &QAction::triggered, action, [clicked] { guarded([&] { clicked->click(); }); });
    }
    if (!item.Shortcut->empty()) {
        // The key runs the item from anywhere in the window, the menu closed.
        action->setShortcut(QKeySequence(qs(item.Shortcut)));
        action->setShortcutContext(Qt::WindowShortcut);
        m_window.addAction(action);
    }
    // Recorded before sync, which finds the action through this table.
    m_actions.insert(&item, action);
    sync(item);
}

void MenuBar::setWidth(int pixels) {
    if (m_bar) m_bar->setGeometry(0, 0, pixels, m_height);
}

bool MenuBar::sync(const Control& control) {
    QAction* action = m_actions.value(&control, nullptr);
    if (!action) return false;
    const auto& item = static_cast<const MenuItem&>(control);
    if (!item.separator()) action->setText(qs(item.Caption));
    action->setEnabled(item.Enabled);
    action->setVisible(item.Visible);
    // Checkable only while checked, so an unchecked item is a plain action.
    action->setCheckable(item.Checked);
    action->setChecked(item.Checked);
    return true;
}

void MenuBar::forget(const Control& item) {
    // Taken out of the table, so a later sync of this item returns false; the action itself stays,
    // only hidden.
    if (QAction* action = m_actions.take(&item)) action->setVisible(false);
}

} // namespace platform::ui::qt
