// The controls the player presses or ticks: command buttons, option buttons and check boxes.
#include "platform/ui/qt/ControlView.h"

#include "platform/ui/Choices.h"
#include "platform/ui/qt/QtConvert.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace platform::ui::qt {

namespace {

// The button that has the keyboard is marked whichever way the focus came to it, by the mouse or
// with the window's activation too: the space bar presses it. The style marks it only after Tab.
class CommandPushButton final : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent*) override {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        if (hasFocus()) option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
        painter.drawControl(QStyle::CE_PushButton, option);
    }
};

class CommandButtonView final : public ControlView {
public:
    CommandButtonView(CommandButton& model, ViewSite& site)
        : ControlView(model, new CommandPushButton(site.surface())), m_model(model) {
        QObject::connect(button(), &QPushButton::clicked, button(), [&model] { guarded([&] { model.click(); }); });
    }

private:
    QPushButton* button() const { return static_cast<QPushButton*>(widget()); }

    void syncWidget() override {
        // "&" marks no access key on these buttons: it shows as itself.
        button()->setText(qs(m_model.Caption).replace('&', "&&").replace("&&&&", "&&"));
        button()->setFont(qfont(m_model.Font));
    }

    CommandButton& m_model;
};

class OptionView final : public ControlView {
public:
    OptionView(OptionButton& model, ViewSite& site) : ControlView(model, new QRadioButton(site.surface())), m_model(model) {
        QRadioButton* radio = this->radio();
        radio->setAutoExclusive(false);
        QObject::connect(radio, &QRadioButton::clicked, radio, [&model, radio] {
            // The group is kept by the model: a click always sets this one.
            radio->setChecked(true);
            guarded([&] { model.Value = true; });
        });
    }

private:
    QRadioButton* radio() const { return static_cast<QRadioButton*>(widget()); }

    void syncWidget() override {
        QRadioButton* radio = this->radio();
        QSignalBlocker block(radio);
        radio->setText(qs(m_model.Caption));
        radio->setChecked(m_model.Value);
        radio->setFont(qfont(m_model.Font));
    }

    OptionButton& m_model;
};

class CheckBoxView final : public ControlView {
public:
    CheckBoxView(CheckBox& model, ViewSite& site) : ControlView(model, new QCheckBox(site.surface())), m_model(model) {
        QObject::connect(box(), &QCheckBox::clicked, box(), [&model](bool ticked) {
            guarded([&] { model.Value = ticked ? vbChecked : vbUnchecked; });
        });
    }

private:
    QCheckBox* box() const { return static_cast<QCheckBox*>(widget()); }

    void syncWidget() override {
        QCheckBox* box = this->box();
        QSignalBlocker block(box);
        box->setText(qs(m_model.Caption));
        box->setChecked(m_model.Value == vbChecked);
        box->setFont(qfont(m_model.Font));
    }

    CheckBox& m_model;
};

} // namespace

std::unique_ptr<ControlView> makeCommandButtonView(Control& control, ViewSite& site) {
    return std::make_unique<CommandButtonView>(static_cast<CommandButton&>(control), site);
}
std::unique_ptr<ControlView> makeOptionView(Control& control, ViewSite& site) {
    return std::make_unique<OptionView>(static_cast<OptionButton&>(control), site);
}
std::unique_ptr<ControlView> makeCheckBoxView(Control& control, ViewSite& site) {
    return std::make_unique<CheckBoxView>(static_cast<CheckBox&>(control), site);
}

} // namespace platform::ui::qt
