#pragma once
// How one control shows on a window: its view makes the widget, wires the widget's signals to the
// control and brings the widget up to date with the control. One view class per kind of control
// (or per small family); makeView picks it by the control's kind. The window places the widgets.
#include "platform/ui/Control.h"
#include "platform/ui/Picture.h"

#include <QPointer>
#include <QWidget>

#include <memory>

namespace platform::ui::qt {

class ControlView;

// What a view may ask of the window it lies on.
class ViewSite {
public:
    virtual ~ViewSite() = default;
    // The widget the views' widgets are children of.
    virtual QWidget* surface() = 0;
    // The view of another control of the same window (null when it shows none).
    virtual ControlView* viewOf(const Control& control) const = 0;
    // Every widget is placed again: a change moved controls other than the changed one.
    virtual void relayout() = 0;
};

class ControlView {
public:
    ControlView(Control& control, QWidget* widget) : m_control(control), m_widget(widget) {}
    virtual ~ControlView();
    ControlView(const ControlView&) = delete;
    ControlView& operator=(const ControlView&) = delete;

    Control& control() const { return m_control; }
    QWidget* widget() const { return m_widget; }

    // The control changed: the widget shows it now (tool tip and enabled state included).
    void sync();

    // Changing this control moves the controls it holds (the stretching container scales them,
    // the tab strip shows another page's), so the whole window is laid out again after it.
    virtual bool movesOthers() const { return false; }
    // Text boxes lying in this control draw their own frame; a background picture draws theirs.
    virtual bool framesChildren() const { return true; }
    // What the pointer carries while this control is dragged; no picture draws an outline.
    virtual Picture dragPicture() const { return {}; }

protected:
    virtual void syncWidget() = 0;

private:
    Control& m_control;
    QPointer<QWidget> m_widget;
};

// The one place that picks a view by the kind of control. Null for controls that are not drawn
// on the window's surface (timers, menu items, the common dialog).
std::unique_ptr<ControlView> makeView(Control& control, ViewSite& site);

// The families, each in a file of its own.
std::unique_ptr<ControlView> makeImageView(Control& control, ViewSite& site);
std::unique_ptr<ControlView> makePictureBoxView(Control& control, ViewSite& site);
std::unique_ptr<ControlView> makeElasticView(Control& control, ViewSite& site);
std::unique_ptr<ControlView> makeLabelView(Control& control, ViewSite& site);
std::unique_ptr<ControlView> makeLineView(Control& control, ViewSite& site);
std::unique_ptr<ControlView> makeListBoxView(Control& control, ViewSite& site);
std::unique_ptr<ControlView> makeFileListView(Control& control, ViewSite& site);
std::unique_ptr<ControlView> makeComboView(Control& control, ViewSite& site);
std::unique_ptr<ControlView> makeTextBoxView(Control& control, ViewSite& site);
std::unique_ptr<ControlView> makeCommandButtonView(Control& control, ViewSite& site);
std::unique_ptr<ControlView> makeOptionView(Control& control, ViewSite& site);
std::unique_ptr<ControlView> makeCheckBoxView(Control& control, ViewSite& site);
std::unique_ptr<ControlView> makeFrameView(Control& control, ViewSite& site);
std::unique_ptr<ControlView> makeTabStripView(Control& control, ViewSite& site);
std::unique_ptr<ControlView> makeTreeView(Control& control, ViewSite& site);
std::unique_ptr<ControlView> makeToolbarView(Control& control, ViewSite& site);

} // namespace platform::ui::qt
