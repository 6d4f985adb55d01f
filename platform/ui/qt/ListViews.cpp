// The controls that show rows to choose from: the list box, the file list and the combo box.
#include "platform/ui/qt/ControlView.h"

#include "platform/ui/Choices.h"
#include "platform/ui/qt/QtConvert.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace platform::ui::qt {

namespace {

class ListBoxView final : public ControlView {
public:
    // Single choice, scrolling by whole rows and never sideways, so the vertical scroll bar's
    // value is the index of the top row shown.
    ListBoxView(ListBox& model, ViewSite& site) : ControlView(model, new QListWidget(site.surface())), m_model(model) {
        QListWidget* list = this->list();
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
        // Rows as tight as the classic list's, so a small list shows the rows it was made for.
        list->setStyleSheet("QListWidget { border: 1px solid #808080; } QListWidget::item { padding: 0px; margin: 0px; height: 13px; }");
        // A row the player makes current becomes ListIndex; syncWidget blocks this signal, so the
        // row it sets does not come back here.
        QObject::connect(list, &QListWidget::currentRowChanged, list, [&model](int row) {
            guarded([&] { model.ListIndex = row; });
        });
        // This belongs to the scroll bar, which the blocker in syncWidget does not silence: every
        // scroll, the player's or a refill's, reaches TopIndex through setQuietly.
        QObject::connect(list->verticalScrollBar(), &QScrollBar::valueChanged, list, [&model](int top) {
            model.TopIndex.setQuietly(top);
        });
        QObject::connect(list, &QListWidget::itemDoubleClicked, list, [&model](QListWidgetItem*) {
            guarded([&] { model.dblClick(); });
        });
    }

private:
    QListWidget* list() const { return static_cast<QListWidget*>(widget()); }

    void syncWidget() override {
        QListWidget* list = this->list();
        // The scroll bar keeps talking to the view (blocking it would move the bar but leave the
        // rows where they were); the wanted top row is taken before the list is refilled.
        const int wantedTop = m_model.TopIndex;
        QSignalBlocker block(list);
        const int count = m_model.ListCount();
        // Only the row count and the last row's text are compared: with 3 rows on both sides and
        // the same third row, the rows are kept as they are.
        if (list->count() != count || (count > 0 && list->item(list->count() - 1)->text() != qs(m_model.List(count - 1)))) {
            list->clear();
            for (const std::string& item : m_model.items()) list->addItem(qs(item));
        }
        list->setFont(qfont(m_model.Font));
        QPalette pal = list->palette();
        pal.setColor(QPalette::Base, qc(m_model.BackColor));
        list->setPalette(pal);
        // With signals blocked, setting the current row writes nothing back into ListIndex.
        list->setCurrentRow(m_model.ListIndex);
        // The wanted top is clamped into the rows: with 5 rows, a TopIndex of 7 puts row 4 at the
        // top and -2 puts row 0 there; an empty list is not scrolled.
        if (count > 0) list->scrollToItem(list->item(std::clamp(wantedTop, 0, count - 1)), QAbstractItemView::PositionAtTop);
        // The refill and scrollToItem have each written their own top through the scroll bar, so
        // the wanted value is put back last.
        m_model.TopIndex.setQuietly(wantedTop);
    }

    ListBox& m_model;
};

class FileListView final : public ControlView {
public:
    FileListView(FileListBox& model, ViewSite& site) : ControlView(model, new QListWidget(site.surface())), m_model(model) {
        QObject::connect(list(), &QListWidget::currentRowChanged, list(), [&model](int row) {
            guarded([&] { model.ListIndex = row; });
        });
    }

private:
    QListWidget* list() const { return static_cast<QListWidget*>(widget()); }

    // Unlike the list box, the rows are cleared and refilled on every sync; the blocker keeps
    // clear and setCurrentRow from writing ListIndex back.
    void syncWidget() override {
        QListWidget* list = this->list();
        QSignalBlocker block(list);
        list->clear();
        for (const std::string& item : m_model.items()) list->addItem(qs(item));
        list->setCurrentRow(m_model.ListIndex);
    }

    FileListBox& m_model;
};

class ComboView final : public ControlView {
public:
    ComboView(ComboBox& model, ViewSite& site) : ControlView(model, new QComboBox(site.surface())), m_model(model) {
        QComboBox* combo = this->combo();
        combo->setInsertPolicy(QComboBox::NoInsert);
        // activated fires only for a row the player picks, so the setCurrentIndex in syncWidget
        // never reaches the model.
        QObject::connect(combo, &QComboBox::activated, combo, [&model](int row) {
            guarded([&] { model.ListIndex = row; });
        });
        QObject::connect(combo, &QComboBox::editTextChanged, combo, [&model, combo](const QString& text) {
            // Only the player's typing counts here; a chosen row arrives through activated.
            if (!combo->lineEdit() || !combo->lineEdit()->hasFocus()) return;
            // Text equal to the current row's is that row being shown, not typing, and is left to
            // activated.
            if (combo->currentIndex() >= 0 && text == combo->itemText(combo->currentIndex())) return;
            guarded([&] { model.Text = fromQs(text); });
        });
    }

private:
    QComboBox* combo() const { return static_cast<QComboBox*>(widget()); }

    void syncWidget() override {
        QComboBox* combo = this->combo();
        QSignalBlocker block(combo);
        // Only the drop-down list style has no text field; every other style lets the player type.
        combo->setEditable(m_model.Style != vbComboDropdownList);
        QStringList rows;
        for (const std::string& item : m_model.items()) rows << qs(item);
        QStringList shown;
        for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
        // The rows are rebuilt only when the full lists differ, so an unchanged combo keeps its
        // rows.
        if (rows != shown) {
            combo->clear();
            combo->addItems(rows);
        }
        combo->setCurrentIndex(m_model.ListIndex);
        // Set after the current index, which puts that row's text in the field: with row 1 "Blue"
        // and Text "Bl", the field ends up showing "Bl".
        if (combo->isEditable() && combo->currentText() != qs(m_model.Text)) combo->setEditText(qs(m_model.Text));
        combo->setFont(qfont(m_model.Font));
    }

    ComboBox& m_model;
};

} // namespace

// Each factory casts without a check, so it must be given a control of its view's own type.
std::unique_ptr<ControlView> makeListBoxView(Control& control, ViewSite& site) {
    return std::make_unique<ListBoxView>(static_cast<ListBox&>(control), site);
}
std::unique_ptr<ControlView> makeFileListView(Control& control, ViewSite& site) {
    return std::make_unique<FileListView>(static_cast<FileListBox&>(control), site);
}
std::unique_ptr<ControlView> makeComboView(Control& control, ViewSite& site) {
    return std::make_unique<ComboView>(static_cast<ComboBox&>(control), site);
}

} // namespace platform::ui::qt
