#pragma once

// Two pieces the views share: a warning line (symbol and orange text), and a collapsed
// disclosure whose content is a selectable list of lines.

#include <QString>

class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class QWidget;

namespace orvane {

// The warning symbol and an orange, wrapping label, in `row`; returns the label.
QLabel* addWarningLine(QHBoxLayout& row, QWidget* parent);

struct Disclosure {
  QToolButton* toggle;
  QPlainTextEdit* lines;  // hidden until the toggle opens it
};
Disclosure makeDisclosure(const QString& title, QWidget* parent);
// Shows `lines`, one per paragraph, wrapped to the width, no taller than they need up to six
// lines.
void setDisclosureLines(const Disclosure& disclosure, const QStringList& lines);

}  // namespace orvane
