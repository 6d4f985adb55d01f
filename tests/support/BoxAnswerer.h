#pragma once
// Answers every real box, prompt and file picker as soon as it is open, from inside the event loop
// the box runs, as a player would: Yes where a box asks, else OK; a prompt is accepted as it
// stands, a file picker cancelled. It notes the title of each and the window it opened over.
// Header only; the test links Qt Widgets.
#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <vector>

namespace testing_support {

class BoxAnswerer {
public:
    struct Seen {
        QString title;
        QWidget* owner;
    };

    BoxAnswerer() {
        m_timer.setInterval(0);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start();
    }

    const std::vector<Seen>& seen() const { return m_seen; }

private:
    void answer() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        m_seen.push_back({dialog->windowTitle(), dialog->parentWidget()});
        if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
            QAbstractButton* button = box->button(QMessageBox::Yes);
            if (!button) button = box->button(QMessageBox::Ok);
            button->click();
        } else if (qobject_cast<QFileDialog*>(dialog)) {
            dialog->reject();
        } else {
            dialog->accept();
        }
    }

    QTimer m_timer;
    std::vector<Seen> m_seen;
};

} // namespace testing_support
