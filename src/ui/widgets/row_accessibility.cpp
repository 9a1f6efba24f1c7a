/*
 * Gives the rows of a list view their own accessibility interfaces, made on demand and kept by the
 * list's interface. makeRowsAccessible hangs a RowAccess on the view, and the factory builds a
 * RowListAccessible for a view that has one. The list finds or makes a RowAccessible per row,
 * keyed by the row's identity, and the row reads its text, state and actions live from the model
 * and the view. When the model reports a changed tick, the list passes it to the rows it already
 * holds, which send the event to the screen reader.
 */
#include "ui/widgets/row_accessibility.h"

#include <QAbstractItemModel>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>

namespace orvane {
namespace {

// What the view's rows offer, kept with the view; its presence is what makes the view's
// interface ours.
class RowAccess final : public QObject {
 public:
  // The view is the parent, which lets accessOf find this object among the view's children and
  // deletes it along with the view.
  RowAccess(QListView& view, int role, RowActions offered)
      : QObject(&view), idRole(role), actions(std::move(offered)) {}
  const int idRole;
  const RowActions actions;
};

// The class has no Q_OBJECT, so qobject_cast could not tell it from other children; dynamic_cast
// can. Null means the view was never given to makeRowsAccessible.
RowAccess* accessOf(const QListView* view) {
  if (!view) return nullptr;
  for (QObject* child : view->children())
    if (auto* access = dynamic_cast<RowAccess*>(child)) return access;
  return nullptr;
}

// One row. It has no QObject behind it, so Qt cannot drop it when an object dies: the list that
// registered it deletes it by id.
class RowAccessible final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  // Starts checked_ from the tick as it is now, so that announceTick reports changes made after
  // this point and not the first state.
  RowAccessible(QListView* view, const QModelIndex& index) : view_(view), index_(index) { checked_ = state().checked; }

  QModelIndex index() const { return index_; }
  // The QPointer turns null when the view is destroyed and the persistent index turns invalid when
  // its row is removed or the model is reset, so either end is noticed here.
  bool isValid() const override { return view_ && index_.isValid(); }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override {
    QAccessibleInterface* list = parent();
    return list ? list->window() : nullptr;
  }
  QAccessibleInterface* parent() const override { return view_ ? QAccessible::queryAccessibleInterface(view_) : nullptr; }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  QString text(QAccessible::Text which) const override {
    if (!isValid()) return {};
    if (which == QAccessible::Name) {
      // The model's accessible text wins; the displayed text stands in when that is empty.
      const QString name = index_.data(Qt::AccessibleTextRole).toString();
      return name.isEmpty() ? index_.data(Qt::DisplayRole).toString() : name;
    }
    if (which == QAccessible::Description) return index_.data(Qt::AccessibleDescriptionRole).toString();
    return {};
  }
  void setText(QAccessible::Text, const QString&) override {}

  QRect rect() const override {
    if (!isValid()) return {};
    // visualRect is in viewport coordinates, while assistive technology expects screen
    // coordinates.
    const QRect row = view_->visualRect(index_);
    return QRect(view_->viewport()->mapToGlobal(row.topLeft()), row.size());
  }
  QAccessible::Role role() const override { return QAccessible::ListItem; }

  QAccessible::State state() const override {
    QAccessible::State state;
    if (!isValid()) {
      state.invalid = true;
      return state;
    }
    const Qt::ItemFlags flags = index_.flags();
    state.disabled = !(flags & Qt::ItemIsEnabled) || !view_->isEnabled();
    // A row scrolled out of the viewport still exists for the reader, but is marked as not on
    // screen.
    if (!view_->isVisible() || !view_->viewport()->rect().intersects(view_->visualRect(index_))) {
      state.invisible = true;
      state.offscreen = true;
    }
    if (flags & Qt::ItemIsSelectable) {
      state.selectable = true;
      state.focusable = true;
      state.selected = view_->selectionModel() && view_->selectionModel()->isSelected(index_);
    }
    // Only while the list has the keyboard: its current row is where the keys act.
    state.focused = view_->hasFocus() && view_->currentIndex() == index_;
    // Both the flag and a value are needed: a row with the flag but no check state has no box to
    // report.
    const QVariant tick = index_.data(Qt::CheckStateRole);
    if ((flags & Qt::ItemIsUserCheckable) && tick.isValid()) {
      state.checkable = true;
      // A partial tick reports checked as false and checkStateMixed as true.
      state.checked = tick.toInt() == Qt::Checked;
      state.checkStateMixed = tick.toInt() == Qt::PartiallyChecked;
    }
    return state;
  }

  // Qt asks here for the optional interfaces; without this answer the actions below would never be
  // found.
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this) : nullptr;
  }

  // The offer is worked out afresh on each call: nothing for a row that is gone or disabled, and
  // "Toggle" just for a row that can be ticked now.
  QStringList actionNames() const override {
    QStringList names;
    const RowAccess* access = accessOf(view_);
    if (!isValid() || !access) return names;
    const QAccessible::State now = state();
    if (now.disabled) return names;
    if (access->actions.toggle && now.checkable) names << toggleAction();
    if (access->actions.press) names << pressAction();
    if (access->actions.showMenu) names << showMenuAction();
    return names;
  }
  void doAction(const QString& name) override {
    // A reader may act on an old list of names. Checking again drops an action no longer offered,
    // and also guarantees that accessOf is not null and the chosen function is not empty below.
    if (!actionNames().contains(name)) return;
    const RowActions& actions = accessOf(view_)->actions;
    // A plain index for the callback, which takes a QModelIndex; unlike index_ it does not follow
    // the row if the model changes meanwhile.
    const QModelIndex row = index_;
    if (name == toggleAction()) actions.toggle(row);
    else if (name == pressAction()) actions.press(row);
    else if (name == showMenuAction()) actions.showMenu(row);
  }
  QStringList keyBindingsForAction(const QString& name) const override {
    if (name == toggleAction()) return {QStringLiteral("Space")};
    if (name == pressAction()) return {QStringLiteral("Return")};
    if (name == showMenuAction()) return {QStringLiteral("Menu")};
    return {};
  }

  // Tells a listening screen reader when the tick changed since it last heard.
  void announceTick() {
    // dataChanged may arrive without a real change of the tick, so the last announced value
    // decides. With checked_ false and the row now ticked, one event goes out; a second call finds
    // them equal and stays silent.
    const bool checked = state().checked;
    if (checked == checked_) return;
    checked_ = checked;
    // The event carries which state bits changed, not their new values: checked is set here for
    // unticking too, and the reader then asks state() for the value.
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
  }

 private:
  QPointer<QListView> view_;
  QPersistentModelIndex index_;
  bool checked_ = false;
};

class RowListAccessible final : public QAccessibleWidget {
 public:
  explicit RowListAccessible(QListView* view) : QAccessibleWidget(view, QAccessible::List) {}
  // Registered interfaces live in Qt's cache until deleted by id, so the rows must be released
  // with their list.
  ~RowListAccessible() override {
    for (const QAccessible::Id id : std::as_const(rows_)) QAccessible::deleteAccessibleInterface(id);
  }

  int childCount() const override {
    const QListView* list = view();
    return list && list->model() ? list->model()->rowCount(list->rootIndex()) : 0;
  }
  QAccessibleInterface* child(int number) const override { return row(indexAt(number)); }
  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* row = dynamic_cast<const RowAccessible*>(child);
    // A row of another list, or one whose item went, has no place here; comparing the parent with
    // this list tells them apart.
    if (!row || !row->isValid() || row->parent() != this) return -1;
    return row->index().row();
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QListView* list = view();
    return list ? row(list->indexAt(list->viewport()->mapFromGlobal(QPoint(x, y)))) : nullptr;
  }
  QAccessibleInterface* focusChild() const override {
    const QListView* list = view();
    return list && list->hasFocus() ? row(list->currentIndex()) : nullptr;
  }

  // Only rows a screen reader has read: with none, nobody is listening.
  void announceTicks(int first, int last) {
    const QListView* list = view();
    for (const QAccessible::Id id : std::as_const(rows_)) {
      // The static cast holds because row() is the one place that fills rows_, with RowAccessible
      // ids. An id no longer registered gives null and is skipped.
      auto* row = static_cast<RowAccessible*>(QAccessible::accessibleInterface(id));
      if (!row || !row->isValid()) continue;
      const QModelIndex index = row->index();
      // Row numbers compare only under the same parent. The persistent index gives the row's
      // present number, so a row re-sorted from 2 to 7 is matched by a change of rows 5 to 9.
      if (index.parent() == list->rootIndex() && index.row() >= first && index.row() <= last) row->announceTick();
    }
  }

 private:
  QListView* view() const { return static_cast<QListView*>(widget()); }
  QModelIndex indexAt(int number) const {
    const QListView* list = view();
    return list && list->model() ? list->model()->index(number, 0, list->rootIndex()) : QModelIndex();
  }
  // A row without an identity gets a marked key: row 3 becomes the byte 1 followed by "#3", which
  // keeps it apart from an item whose identity is plainly "3".
  QByteArray keyOf(const QModelIndex& index) const {
    const RowAccess* access = accessOf(view());
    const QByteArray id = access ? index.data(access->idRole).toByteArray() : QByteArray();
    return id.isEmpty() ? QByteArray("\x01#") + QByteArray::number(index.row()) : id;
  }

  // The row's interface, the same one for as long as its item is listed.
  QAccessibleInterface* row(const QModelIndex& index) const {
    if (!index.isValid()) return nullptr;
    const QByteArray key = keyOf(index);
    if (const auto found = rows_.constFind(key); found != rows_.constEnd()) {
      auto* known = static_cast<RowAccessible*>(QAccessible::accessibleInterface(*found));
      // The key alone is not enough. After a re-sort, a key made from a row number names another
      // item, while the known row's persistent index has moved on with its own.
      if (known && known->index() == index) return known;
      // Its item went, or the key now names another row's item: a new interface.
      QAccessible::deleteAccessibleInterface(*found);
      rows_.erase(found);
    }
    // Sweeps before the insertion, so the new row is not part of the count or the walk.
    forgetGoneRows();
    auto* made = new RowAccessible(view(), index);
    // The id is stored rather than the pointer, since Qt's cache owns the interface and can be
    // asked whether it still exists.
    rows_.insert(key, QAccessible::registerAccessibleInterface(made));
    return made;
  }

  // Rows whose items went are forgotten once they outnumber the listed ones.
  void forgetGoneRows() const {
    // With 100 listed rows the sweep waits until more than 264 are held; the fixed 64 keeps short
    // lists from sweeping at nearly every new row.
    if (rows_.size() <= 2 * childCount() + 64) return;
    for (auto at = rows_.begin(); at != rows_.end();) {
      const auto* known = static_cast<RowAccessible*>(QAccessible::accessibleInterface(*at));
      if (known && known->isValid()) {
        ++at;
        continue;
      }
      QAccessible::deleteAccessibleInterface(*at);
      // erase returns the next position, so the loop advances here or by ++at, never both.
      at = rows_.erase(at);
    }
  }

  // Mutable because Qt's const queries, such as child and childAt, create rows as they are asked
  // for.
  mutable QHash<QByteArray, QAccessible::Id> rows_;
};

// Null leaves the object to Qt's other factories, so list views without a RowAccess keep their
// usual interface.
QAccessibleInterface* rowListFactory(const QString&, QObject* object) {
  auto* view = qobject_cast<QListView*>(object);
  return view && accessOf(view) ? new RowListAccessible(view) : nullptr;
}

}  // namespace

void makeRowsAccessible(QListView& view, int idRole, RowActions actions) {
  // Factories are global to the process, so one installation serves every view.
  static const bool installed = [] {
    QAccessible::installFactory(rowListFactory);
    return true;
  }();
  (void)installed;
  // A second call for the same view replaces the first; deleting the old object also ends its
  // dataChanged connection, which would otherwise announce alongside the new one.
  delete accessOf(&view);
  // Must exist before the view's interface is queried below, because the factory looks for it to
  // decide whether the view is ours.
  auto* access = new RowAccess(view, idRole, std::move(actions));
  // An interface Qt made for the view before (a screen reader listening as the window was
  // built) knows nothing of the ticks: it makes way for ours.
  if (QAccessibleInterface* made = QAccessible::queryAccessibleInterface(&view); made && !dynamic_cast<RowListAccessible*>(made))
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
  if (QAbstractItemModel* model = view.model()) {
    // Connects to the model the view has at this moment, hence the need to set the model first.
    // With access as context, the connection ends when access is deleted.
    QObject::connect(model, &QAbstractItemModel::dataChanged, access,
                     [&view](const QModelIndex& first, const QModelIndex& last, const QList<int>& roles) {
                       // An empty role list means anything may have changed, so it counts as a
                       // possible tick.
                       if (!roles.isEmpty() && !roles.contains(Qt::CheckStateRole)) return;
                       if (first.parent() != view.rootIndex()) return;
                       if (auto* list = dynamic_cast<RowListAccessible*>(QAccessible::queryAccessibleInterface(&view)))
                         list->announceTicks(first.row(), last.row());
                     });
  }
}

}  // namespace orvane
