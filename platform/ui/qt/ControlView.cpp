#include "platform/ui/qt/ControlView.h"

#include "platform/ui/qt/QtConvert.h"

namespace platform::ui::qt {

ControlView::~ControlView() {
    // The control left the window while the window stays: its widget goes once the event that
    // removed it is over, since a handler of that very widget may still be running.
    if (m_widget) {
        m_widget->hide();
        m_widget->deleteLater();
    }
}

void ControlView::sync() {
    if (!m_widget) return;
    m_widget->setToolTip(qs(m_control.ToolTipText));
    m_widget->setEnabled(m_control.Enabled);
    syncWidget();
}

std::unique_ptr<ControlView> makeView(Control& control, ViewSite& site) {
    switch (control.kind()) {
    case Kind::Image: return makeImageView(control, site);
    case Kind::PictureBox: return makePictureBoxView(control, site);
    case Kind::Elastic: return makeElasticView(control, site);
    case Kind::Label: return makeLabelView(control, site);
    case Kind::Line: return makeLineView(control, site);
    case Kind::ListBox: return makeListBoxView(control, site);
    case Kind::FileListBox: return makeFileListView(control, site);
    case Kind::ComboBox: return makeComboView(control, site);
    case Kind::TextBox: return makeTextBoxView(control, site);
    case Kind::CommandButton: return makeCommandButtonView(control, site);
    case Kind::OptionButton: return makeOptionView(control, site);
    case Kind::CheckBox: return makeCheckBoxView(control, site);
    case Kind::Frame: return makeFrameView(control, site);
    case Kind::TabStrip: return makeTabStripView(control, site);
    case Kind::TreeView: return makeTreeView(control, site);
    case Kind::Toolbar: return makeToolbarView(control, site);
    case Kind::Timer:
    case Kind::Menu:
    case Kind::CommonDialog: return nullptr;
    }
    return nullptr;
}

} // namespace platform::ui::qt
