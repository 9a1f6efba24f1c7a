/*
 * Checks that the rows of a list view reach assistive technology as list items with a name, a
 * description, a tick and actions. The fixture fills a three-row model, and makeAccessible()
 * connects the view to callbacks that record the ids they are given. The tests then find the same
 * row twice by its id, once in the accessibility tree with row() and once in the model with
 * indexOf(), and compare the two. Each test calls makeAccessible() itself, because one of them
 * first needs an interface that was made without it.
 */
#include <QAccessible>
#include <QListView>
#include <QStandardItemModel>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ui/widgets/row_accessibility.h"

namespace orvane {
namespace {

// Holds the id by which a row is known wherever it stands in the list; the same role is passed to
// makeRowsAccessible().
constexpr int kIdRole = Qt::UserRole + 1;

// A list of painted rows as a screen reader meets it: "a" and "c" can be ticked, "b" cannot.
class RowAccessibilityTest : public ::testing::Test {
 protected:
  RowAccessibilityTest() {
    for (const char* name : {"a", "b", "c"}) {
      auto* item = new QStandardItem(QString::fromLatin1(name));
      item->setData(QByteArray(name), kIdRole);
      item->setData(QStringLiteral("Row %1").arg(QLatin1String(name)), Qt::AccessibleTextRole);
      item->setData(QStringLiteral("/home/%1 · 1 KB").arg(QLatin1String(name)), Qt::AccessibleDescriptionRole);
      // This replaces the item's default flags, which would also allow editing and dragging. "b"
      // stays at these two and gets no check state at all.
      item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
      if (name[0] != 'b') {
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
      }
      model.appendRow(item);
    }
    view.setModel(&model);
    view.resize(300, 200);
    // Rows are compared by their place on the screen, so the view needs a size and has to be
    // shown.
    view.show();
  }

  // Toggle changes the model as well as recording the id, because the tick is expected to be read
  // back from there. The empty press callback has no action in the lists the test expects.
  void makeAccessible() {
    makeRowsAccessible(view, kIdRole, {.toggle = [this](const QModelIndex& row) {
                                         toggled.push_back(row.data(kIdRole).toByteArray());
                                         model.setData(row, row.data(Qt::CheckStateRole).toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked,
                                                       Qt::CheckStateRole);
                                       },
                                       .press = {},
                                       .showMenu = [this](const QModelIndex& row) {
                                         menus.push_back(row.data(kIdRole).toByteArray());
                                       }});
  }
  // Asks Qt anew each time, so a test sees the interface in force now and not one it held earlier.
  QAccessibleInterface* list() { return QAccessible::queryAccessibleInterface(&view); }
  // Goes by accessible name, not by position, so it still finds a row after sorting and gives
  // nullptr once the row is removed.
  QAccessibleInterface* row(const QByteArray& id) {
    QAccessibleInterface* rows = list();
    for (int number = 0; number < rows->childCount(); ++number)
      if (QAccessibleInterface* child = rows->child(number);
          child && child->text(QAccessible::Name) == QStringLiteral("Row ") + QString::fromLatin1(id))
        return child;
    return nullptr;
  }
  // At most one match is asked for; value(0) turns an empty result into an invalid index.
  QModelIndex indexOf(const QByteArray& id) {
    return model.match(model.index(0, 0), kIdRole, id, 1, Qt::MatchExactly).value(0);
  }

  QStandardItemModel model;
  QListView view;
  std::vector<QByteArray> toggled, menus;
};

TEST_F(RowAccessibilityTest, RowsReadTheirTextOfferTheirActionsAndReadTheirTickBack) {
  // An interface Qt made before the rows were given theirs (a screen reader listening while
  // the window was built) makes way.
  ASSERT_NE(list(), nullptr);
  makeAccessible();
  QAccessibleInterface* rows = list();
  EXPECT_EQ(rows->role(), QAccessible::List);
  ASSERT_EQ(rows->childCount(), 3);

  const struct {
    QByteArray id;
    bool checkable;
    QStringList actions;
  } cases[] = {{"a", true, {QStringLiteral("Toggle"), QStringLiteral("ShowMenu")}},
               {"b", false, {QStringLiteral("ShowMenu")}},
               {"c", true, {QStringLiteral("Toggle"), QStringLiteral("ShowMenu")}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id.toStdString());
    QAccessibleInterface* shown = row(c.id);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->role(), QAccessible::ListItem);
    EXPECT_EQ(shown->text(QAccessible::Description), QStringLiteral("/home/") + QString::fromLatin1(c.id) + QStringLiteral(" · 1 KB"));
    EXPECT_EQ(shown->state().checkable, c.checkable);
    EXPECT_FALSE(shown->state().checked);
    EXPECT_EQ(shown->actionInterface()->actionNames(), c.actions);
    EXPECT_EQ(rows->child(rows->indexOfChild(shown)), shown) << "the same interface each time it is asked for";
    // childAt() takes screen coordinates, so the middle of a row's own rectangle has to lead back
    // to that row.
    EXPECT_EQ(rows->childAt(shown->rect().center().x(), shown->rect().center().y()), shown);
    // visualRect() is relative to the viewport, while accessible rectangles are on the screen.
    // Mapping through the view itself would be off by its frame.
    EXPECT_EQ(shown->rect(), QRect(view.viewport()->mapToGlobal(view.visualRect(indexOf(c.id)).topLeft()),
                                   view.visualRect(indexOf(c.id)).size()));
  }

  row("a")->actionInterface()->doAction(QStringLiteral("Toggle"));
  EXPECT_EQ(toggled, std::vector<QByteArray>{"a"});
  EXPECT_TRUE(row("a")->state().checked) << "the tick is read back from the row";
  EXPECT_EQ(indexOf("a").data(Qt::CheckStateRole).toInt(), Qt::Checked);
  // "b" does not offer Toggle, but a client can still ask for it by name; the callback must not
  // run.
  row("b")->actionInterface()->doAction(QStringLiteral("Toggle"));
  EXPECT_EQ(toggled, std::vector<QByteArray>{"a"}) << "a row that cannot be ticked is not";
  row("c")->actionInterface()->doAction(QStringLiteral("ShowMenu"));
  EXPECT_EQ(menus, std::vector<QByteArray>{"c"});
  // A change of the tick made elsewhere (a click, Space) is read too.
  model.setData(indexOf("a"), Qt::Unchecked, Qt::CheckStateRole);
  EXPECT_FALSE(row("a")->state().checked);

  view.setEnabled(false);
  EXPECT_TRUE(row("a")->state().disabled);
  EXPECT_TRUE(row("a")->actionInterface()->actionNames().isEmpty()) << "nothing to do in a disabled list";
}

TEST_F(RowAccessibilityTest, ARowKeepsItsInterfaceWhenRowsMoveAndItsInterfaceEndsWithItsItem) {
  makeAccessible();
  QAccessibleInterface* a = row("a");
  QAccessibleInterface* c = row("c");
  // "c" goes from the last place to the first. The pointers taken before the sort must turn up at
  // the new positions, which ties an interface to its item and not to a row number.
  model.sort(0, Qt::DescendingOrder);  // c, b, a
  EXPECT_EQ(list()->child(0), c);
  EXPECT_EQ(list()->child(2), a);
  EXPECT_EQ(list()->indexOfChild(a), 2);

  model.removeRow(2);  // "a"
  // The old pointer is still asked after its row has gone: a client may hold on to it, so it has
  // to answer as invalid and not dangle.
  EXPECT_FALSE(a->isValid());
  EXPECT_EQ(list()->childCount(), 2);
  EXPECT_EQ(row("a"), nullptr);
  EXPECT_EQ(list()->indexOfChild(a), -1);
  EXPECT_TRUE(c->isValid());
}

}  // namespace
}  // namespace orvane
