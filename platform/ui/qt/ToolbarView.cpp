// The toolbar: a button per command with its picture from the image list, gaps for placeholders.
#include "platform/ui/qt/ControlView.h"

#include "platform/ui/Menus.h"
#include "platform/ui/qt/QtConvert.h"

#include <QAction>
#include <QToolBar>

namespace platform::ui::qt {

namespace {

class ToolbarView final : public ControlView {
public:
    // The constructor's icon size holds for every sync; its button style is replaced by the
    // ShowCaptions choice on the first syncWidget.
    ToolbarView(Toolbar& model, ViewSite& site) : ControlView(model, new QToolBar(site.surface())), m_model(model) {
        bar()->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        bar()->setIconSize(QSize(24, 24));
    }

private:
    QToolBar* bar() const { return static_cast<QToolBar*>(widget()); }

    // Rebuilds the whole bar from the model on every sync: the actions from the last sync are
    // cleared, and each button gets a fresh action and click connection.
    void syncWidget() override {
        QToolBar* bar = this->bar();
        bar->setToolButtonStyle(m_model.ShowCaptions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        bar->clear();
        // Buttons are numbered from 1. A placeholder uses up its number but shows only a
        // separator, so each action keeps the same index the model's buttonClick expects.
        for (int index = 1; index <= m_model.ButtonCount(); ++index) {
            const ToolbarButton& b = m_model.Button(index);
            if (b.style == tbrPlaceholder) {
                bar->addSeparator();
                continue;
            }
            QAction* action = bar->addAction(qs(b.caption));
            // Image numbers are 1-based into ImageList. Image 3 takes ImageList[2], and 0 or a
            // number past the list leaves the button without an icon.
            if (b.image >= 1 && b.image <= static_cast<int>(m_model.ImageList.size())) {
                if (const QImage* image = imageOf(m_model.ImageList[static_cast<std::size_t>(b.image - 1)]))
                    action->setIcon(QIcon(QPixmap::fromImage(*image)));
            }
            // With tips on, an empty tip falls back to the caption. With tips off, the tooltip is
            // cleared.
            action->setToolTip(m_model.ShowTips ? qs(b.toolTip.empty() ? b.caption : b.toolTip) : QString());
            action->setEnabled(b.enabled);
            Toolbar& model = m_model;
            // The lambda captures the model and the button's 1-based index rather than this.
            QObject::connect(action, &QAction::triggered, action, [&model, index] { guarded([&] { model.buttonClick(index); }); });
        }
    }

    Toolbar& m_model;
};

} // namespace

std::unique_ptr<ControlView> makeToolbarView(Control& control, ViewSite& site) {
    return std::make_unique<ToolbarView>(static_cast<Toolbar&>(control), site);
}

} // namespace platform::ui::qt
