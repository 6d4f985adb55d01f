// The one-line text box. Its key presses go to the box's KeyPress first, which may change the
// character or swallow it.
#include "platform/ui/qt/ControlView.h"

#include "platform/ui/qt/QtConvert.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

namespace platform::ui::qt {

namespace {

// Lives with the edit widget, which may outlast the box by a moment (it goes once the event that
// removed the box is over).
class KeyPressFilter final : public QObject {
public:
    KeyPressFilter(QLineEdit* edit, TextBox& box) : QObject(edit), m_box(&box) { edit->installEventFilter(this); }
    void forget() { m_box = nullptr; }

private:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || !m_box || !m_box->onKeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(e);
        int code = 0;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) code = 13;
        else if (key->key() == Qt::Key_Backspace) code = 8;
        else if (key->key() == Qt::Key_Escape) code = 27;
        else if (!key->text().isEmpty() && key->text().at(0).unicode() < 256) code = key->text().at(0).unicode();
        if (code == 0) return false;
        const int original = code;
        guarded([&] { m_box->keyPress(code); });
        if (code == 0) return true;
        if (code != original && code >= 32) {
            static_cast<QLineEdit*>(watched)->insert(QString(QChar(code)));
            return true;
        }
        return false;
    }

    TextBox* m_box;
};

class TextBoxView final : public ControlView {
public:
    TextBoxView(TextBox& model, ViewSite& site)
        : ControlView(model, new QLineEdit(site.surface())), m_model(model), m_site(site),
          m_keys(new KeyPressFilter(edit(), model)) {
        QObject::connect(edit(), &QLineEdit::textEdited, edit(), [&model](const QString& text) {
            guarded([&] { model.Text = fromQs(text); });
        });
    }
    ~TextBoxView() override {
        if (m_keys) m_keys->forget();
    }

private:
    QLineEdit* edit() const { return static_cast<QLineEdit*>(widget()); }

    void syncWidget() override {
        QLineEdit* edit = this->edit();
        QSignalBlocker block(edit);
        if (edit->text() != qs(m_model.Text)) edit->setText(qs(m_model.Text));
        edit->setEchoMode(m_model.PasswordChar->empty() ? QLineEdit::Normal : QLineEdit::Password);
        if (m_model.MaxLength > 0) edit->setMaxLength(m_model.MaxLength);
        edit->setFont(qfont(m_model.Font));
        // Boxes drawn over a window's background picture get their frame from the artwork; every
        // other box shows its own, or a white box on a light window cannot be seen.
        const ControlView* container = m_model.container() ? m_site.viewOf(*m_model.container()) : nullptr;
        edit->setFrame(!container || container->framesChildren());
        QPalette pal = edit->palette();
        pal.setColor(QPalette::Base, qc(m_model.BackColor));
        edit->setPalette(pal);
    }

    TextBox& m_model;
    ViewSite& m_site;
    QPointer<KeyPressFilter> m_keys;
};

} // namespace

std::unique_ptr<ControlView> makeTextBoxView(Control& control, ViewSite& site) {
    return std::make_unique<TextBoxView>(static_cast<TextBox&>(control), site);
}

} // namespace platform::ui::qt
