#include "platform/ui/qt/QtDialogs.h"

#include "platform/ui/qt/QtBinding.h"
#include "platform/ui/qt/QtConvert.h"

#include <QApplication>
#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QMessageBox>
#include <QSpacerItem>
#include <QTextDocument>

namespace platform::ui::qt {

namespace {

// Window managers draw a box's title in bold beside an icon and three buttons; Qt leaves room for
// a narrower title only, and the player would read it cut in the middle. The box takes its width
// from its layout each time it is shown, so a strut across the layout is what holds it open.
void leaveRoomForTitle(QMessageBox& box) {
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid) return;
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QMargins margins = grid->contentsMargins();
    const int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + 120 - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

} // namespace

std::string fileDialogFilter(const std::string& filter) {
    // "Text|*.ext|..." pairs become Qt's "Text (*.ext);;..." lines.
    const QStringList parts = qs(filter).split('|');
    QStringList lines;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString patterns = "(" + QString(parts[i + 1]).replace(';', ' ') + ")";
        // A text that names its patterns already shows them once.
        lines << (parts[i].contains(patterns) ? parts[i] : parts[i] + " " + patterns);
    }
    return fromQs(lines.join(";;"));
}

int QtDialogs::msgBox(const std::string& prompt, int style, const std::string& title) {
    const QtBinding::OpenBox owned(m_binding);
    QMessageBox box(owned.owner());
    box.setWindowTitle(qs(title));
    // Texts are the game's own or the players'; never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(qs(prompt));
    switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    switch (style & 7) {
    case vbOKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case vbYesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
    case vbYesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    default: box.setStandardButtons(QMessageBox::Ok); break;
    }
    leaveRoomForTitle(box);
    switch (box.exec()) {
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    case QMessageBox::Cancel: return vbCancel;
    default:
        // Closing the box counts as its escape button.
        if ((style & 7) == vbYesNo) return vbNo;
        if ((style & 7) == vbOKCancel || (style & 7) == vbYesNoCancel) return vbCancel;
        return vbOK;
    }
}

std::string QtDialogs::inputBox(const std::string& prompt, const std::string& title,
                                const std::string& defaultText) {
    const QtBinding::OpenBox owned(m_binding);
    QInputDialog dialog(owned.owner());
    dialog.setWindowTitle(qs(title));
    QString label = qs(prompt);
    // The label would take a prompt that looks like markup for markup: show it as written.
    if (Qt::mightBeRichText(label)) label = label.toHtmlEscaped().replace('\n', "<br>");
    dialog.setLabelText(label);
    dialog.setTextValue(qs(defaultText));
    if (dialog.exec() != QDialog::Accepted) return {};
    return fromQs(dialog.textValue());
}

std::optional<std::string> QtLinePrompt::ask(const std::string& title, const std::string& prompt,
                                             const std::string& text_) {
    const QtBinding::OpenBox owned(m_binding);
    QInputDialog dialog(owned.owner());
    dialog.setWindowTitle(qs(title));
    dialog.setLabelText(qs(prompt));
    dialog.setTextValue(qs(text_));
    dialog.setInputMode(QInputDialog::TextInput);
    // Asked in the middle of a wait: the player types with the ordinary arrow.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    const bool accepted = dialog.exec() == QDialog::Accepted;
    QApplication::restoreOverrideCursor();
    if (!accepted) return std::nullopt;
    return fromQs(dialog.textValue());
}

std::optional<std::string> QtFilePicker::openFile(const std::string& title, const std::string& filter,
                                                  const std::string& initialFolder) {
    const QtBinding::OpenBox owned(m_binding);
    const QString chosen =
        QFileDialog::getOpenFileName(owned.owner(), qs(title), qs(initialFolder), qs(fileDialogFilter(filter)));
    if (chosen.isEmpty()) return std::nullopt;
    return fromQs(chosen);
}

} // namespace platform::ui::qt
