// The tree of text nodes.
#include "platform/ui/qt/ControlView.h"

#include "platform/ui/TreeView.h"
#include "platform/ui/qt/QtConvert.h"

#include <QSignalBlocker>
#include <QTreeWidget>

#include <vector>

namespace platform::ui::qt {

namespace {

class TreeViewView final : public ControlView {
public:
    TreeViewView(TreeView& model, ViewSite& site) : ControlView(model, new QTreeWidget(site.surface())), m_model(model) {
        tree()->setHeaderHidden(true);
        // Each item carries its node's index under Qt::UserRole, so a click reports that index to
        // nodeClick.
        QObject::connect(tree(), &QTreeWidget::itemClicked, tree(), [&model](QTreeWidgetItem* item, int) {
            guarded([&] { model.nodeClick(item->data(0, Qt::UserRole).toInt()); });
        });
    }

private:
    QTreeWidget* tree() const { return static_cast<QTreeWidget*>(widget()); }

    // Clears and rebuilds the tree from the model on every sync. The signal blocker keeps the tree
    // from emitting signals while its items are replaced and the current item is set.
    void syncWidget() override {
        QTreeWidget* tree = this->tree();
        QSignalBlocker block(tree);
        tree->clear();
        // Items are kept in node order, so a node's parent item can be looked up by index.
        std::vector<QTreeWidgetItem*> items;
        for (int i = 0; i < m_model.Count(); ++i) {
            const TreeNode& node = m_model.Node(i);
            // Only a parent that comes earlier than the node counts. Node 4 with parent 1 goes
            // under item 1, but node 2 naming parent 3, or parent -1, becomes a top-level item.
            QTreeWidgetItem* parent = node.parent >= 0 && node.parent < i ? items[static_cast<std::size_t>(node.parent)] : nullptr;
            auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
            item->setText(0, qs(node.Text));
            item->setData(0, Qt::UserRole, i);
            item->setExpanded(node.Expanded);
            items.push_back(item);
        }
        // A SelectedItem outside 0 to Count()-1, such as -1, sets no current item. After clear()
        // that leaves the tree with nothing selected.
        if (m_model.SelectedItem >= 0 && m_model.SelectedItem < m_model.Count())
            tree->setCurrentItem(items[static_cast<std::size_t>(m_model.SelectedItem.get())]);
    }

    TreeView& m_model;
};

} // namespace

std::unique_ptr<ControlView> makeTreeView(Control& control, ViewSite& site) {
    return std::make_unique<TreeViewView>(static_cast<TreeView&>(control), site);
}

} // namespace platform::ui::qt
