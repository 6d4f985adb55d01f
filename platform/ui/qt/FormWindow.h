#pragma once
// The window of one form: its flags follow the border style, its place, size and state follow
// the form (and the player's moves and resizes go back into it), it notes the window manager's
// frame, reports activation and close, and runs the modal loop. The controls show through their
// views, the menu items through the menu bar; the mouse goes through the window's mouse input.
#include "platform/ui/Picture.h"
#include "platform/ui/qt/ControlView.h"
#include "platform/ui/qt/MouseInput.h"

#include <QHash>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QEventLoop;

namespace platform::ui {
class Control;
class Form;
} // namespace platform::ui

namespace platform::ui::qt {

class MenuBar;

class FormWindow final : public QWidget, private ViewSite {
public:
    explicit FormWindow(Form& form);
    ~FormWindow() override;

    // The form is gone: the window waits for its own deletion and ignores everything.
    void detach();
    Form* form() const { return m_form; }
    MouseInput& mouse() { return m_mouse; }

    QWidget* widgetOf(const Control& control) const;
    QAction* actionOf(const Control& control) const;

    // The form's caption, border, place, size, state or visibility changed.
    void syncWindow();
    // An owned window stays above its owner, whatever the window manager raises.
    void keepAbove(FormWindow& owner);
    void sync(Control& control);
    void forget(Control& control);
    void repaintNow(Control& control);
    void runModal();
    void endModal();
    // The drag icon follows the form's drag, or goes when it ends.
    void dragChanged();

protected:
    void mousePressEvent(QMouseEvent* e) override { m_mouse.press(*e); }
    void mouseMoveEvent(QMouseEvent* e) override { m_mouse.move(*e); }
    void mouseReleaseEvent(QMouseEvent* e) override { m_mouse.release(*e); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { m_mouse.doubleClick(*e); }
    bool event(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // ViewSite
    QWidget* surface() override { return this; }
    ControlView* viewOf(const Control& control) const override { return m_viewOf.value(&control, nullptr); }
    void relayout() override;

    void place(ControlView& view);
    QRect modelGeometry() const;
    void noteClientPlace();
    bool noteFrame();

    Form* m_form;
    std::vector<std::unique_ptr<ControlView>> m_views;
    QHash<const Control*, ControlView*> m_viewOf;
    std::unique_ptr<MenuBar> m_menuBar;
    MouseInput m_mouse;
    QWidget* m_dragIcon = nullptr;
    Picture m_dragPicture;
    QEventLoop* m_modal = nullptr;
    std::optional<Qt::WindowFlags> m_flags;   // the frame the window was given
    bool m_inStateChange = false;   // the window system is changing the window's state
    bool m_frameNoted = false;   // the frame was noted at a drawing
    int m_top = 0;               // pixels the menu bar takes above the client area
    bool m_settingGeometry = false;
    QSize m_normalSize;          // the size before the window was maximised
    bool m_restoring = false;    // on the way back from maximised
    int m_restoreSteps = 0;
};

} // namespace platform::ui::qt
