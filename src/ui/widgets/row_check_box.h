#pragma once

// The check box of a list row, drawn alike by every list and on the light and the dark
// palette. Styles draw its outline a shade darker than the window, which vanishes on a dark
// list; here the outline is a mix of the text colour into the list's background, strong
// enough to find at a glance, and the box is never filled with the accent, which marks a
// selection.

#include <QCheckBox>
#include <QColor>

class QPainter;
class QPalette;
class QRect;

namespace orvane {

struct CheckBoxColours {
  QColor fill, outline, mark;
};
// The box's colours over `palette`'s list background, for a box that can or cannot be ticked.
CheckBoxColours checkBoxColours(const QPalette& palette, bool enabled);
void paintRowCheckBox(QPainter& painter, const QRect& box, bool checked, bool enabled, const QPalette& palette);

// A check box widget drawn the same way, for rows made of widgets and the window's other
// switches, with its text beside the box as the style lays it out; a focus ring around the box
// while the keyboard is on it.
class OutlinedCheckBox final : public QCheckBox {
  Q_OBJECT

 public:
  using QCheckBox::QCheckBox;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace orvane
