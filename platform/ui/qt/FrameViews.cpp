// The controls that hold others: the captioned frame and the tabbed dialog.
#include "platform/ui/qt/ControlView.h"

#include "platform/ui/Containers.h"
#include "platform/ui/qt/QtConvert.h"

#include <QGroupBox>
#include <QSignalBlocker>
#include <QTabWidget>

namespace platform::ui::qt {

namespace {

class FrameView final : public ControlView {
public:
    FrameView(Frame& model, ViewSite& site) : ControlView(model, new QGroupBox(site.surface())), m_model(model) {
        QGroupBox* frame = this->frame();
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The title sits on the frame's top line, as the layout's positions expect: the controls
        // just below the top would otherwise touch a line drawn under the title.
        frame->setStyleSheet("QGroupBox { border: 1px solid palette(mid); border-radius: 0px; margin-top: 0.55em; }"
                             "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
                             " left: 8px; padding: 0px 2px; background-color: palette(window); }");
    }

private:
    QGroupBox* frame() const { return static_cast<QGroupBox*>(widget()); }

    void syncWidget() override {
        frame()->setTitle(qs(m_model.Caption));
        frame()->setFont(qfont(m_model.Font));
    }

    Frame& m_model;
};

class TabStripView final : public ControlView {
public:
    TabStripView(TabStrip& model, ViewSite& site) : ControlView(model, new QTabWidget(site.surface())), m_model(model) {
        QObject::connect(tabs(), &QTabWidget::currentChanged, tabs(), [&model](int page) {
            guarded([&] { model.Tab = page; });
        });
    }
    // Another page shows other controls.
    bool movesOthers() const override { return true; }

private:
    QTabWidget* tabs() const { return static_cast<QTabWidget*>(widget()); }

    void syncWidget() override {
        QTabWidget* tabs = this->tabs();
        QSignalBlocker block(tabs);
        while (tabs->count() > m_model.Tabs()) tabs->removeTab(tabs->count() - 1);
        while (tabs->count() < m_model.Tabs()) tabs->addTab(new QWidget, QString());
        for (int i = 0; i < m_model.Tabs(); ++i) tabs->setTabText(i, qs(m_model.TabCaption(i)));
        tabs->setCurrentIndex(m_model.Tab);
        tabs->setFont(qfont(m_model.Font));
    }

    TabStrip& m_model;
};

} // namespace

std::unique_ptr<ControlView> makeFrameView(Control& control, ViewSite& site) {
    return std::make_unique<FrameView>(static_cast<Frame&>(control), site);
}
std::unique_ptr<ControlView> makeTabStripView(Control& control, ViewSite& site) {
    return std::make_unique<TabStripView>(static_cast<TabStrip&>(control), site);
}

} // namespace platform::ui::qt
