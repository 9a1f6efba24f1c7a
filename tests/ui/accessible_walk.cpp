/*
 * Walks the accessible tree of the visible top-level windows and collects faults as text lines.
 * Each object is checked for a missing name before its children are visited, and the trail of
 * names above it is handed down by value, so siblings do not see each other's entries. Sibling
 * rows are compared while their parent is being visited.
 */
#include "accessible_walk.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QSet>
#include <QWidget>

namespace orvane::test {
namespace {

// States and actions are asked first; the roles catch controls that report neither. A focusable
// object counts whatever its role.
bool interactive(QAccessibleInterface* object) {
  const QAccessible::State state = object->state();
  if (state.focusable || state.checkable || state.selectable) return true;
  if (QAccessibleActionInterface* actions = object->actionInterface(); actions && !actions->actionNames().isEmpty())
    return true;
  switch (object->role()) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::Cell:
    case QAccessible::Link:
    case QAccessible::MenuItem:
      return true;
    default:
      return false;
  }
}

QString where(const QStringList& trail, QAccessibleInterface* object) {
  return trail.join(QStringLiteral(" › ")) + QStringLiteral(" › role ") + QString::number(object->role()) +
         QStringLiteral(" (") +
         (object->object() ? QString::fromLatin1(object->object()->metaObject()->className()) : QStringLiteral("row")) +
         QStringLiteral(")");
}

void walk(QAccessibleInterface* object, QStringList trail, QStringList& faults, int depth) {
  // The depth limit ends the walk in a tree that loops back on itself.
  if (!object || !object->isValid() || depth > 60) return;
  // An invisible object takes its whole subtree out of the walk.
  if (object->state().invisible) return;
  const QString name = object->text(QAccessible::Name);
  if (name.trimmed().isEmpty() && interactive(object) && object->role() != QAccessible::ScrollBar &&
      object->role() != QAccessible::Window && object->role() != QAccessible::Client)
    faults << QStringLiteral("unnamed: ") + where(trail, object);
  trail << (name.isEmpty() ? QStringLiteral("?") : name.left(40));
  // Made anew for each parent, so equal rows in two different lists are no fault.
  QSet<QString> rows;
  const int count = object->childCount();
  for (int i = 0; i < count; ++i) {
    QAccessibleInterface* child = object->child(i);
    if (!child) continue;
    if (child->role() == QAccessible::ListItem || child->role() == QAccessible::Cell) {
      const QString reading = child->text(QAccessible::Name) + QLatin1Char('\n') + child->text(QAccessible::Description);
      // Rows without a name are left to the unnamed check and not reported again as duplicates.
      if (!child->text(QAccessible::Name).isEmpty() && rows.contains(reading))
        faults << QStringLiteral("two rows read \"") + reading.simplified() + QStringLiteral("\": ") + where(trail, child);
      rows.insert(reading);
    }
    walk(child, trail, faults, depth + 1);
  }
}

}  // namespace

QStringList accessibleFaults() {
  QStringList faults;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    if (!top->isVisible()) continue;
    walk(QAccessible::queryAccessibleInterface(top), {top->windowTitle()}, faults, 0);
  }
  return faults;
}

}  // namespace orvane::test
