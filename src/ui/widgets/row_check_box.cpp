/*
 * Paints a check box from the palette's text and background colours, for painted rows and for a
 * real widget alike. checkBoxColours mixes the colours, paintRowCheckBox draws the box and tick
 * with them, and OutlinedCheckBox calls it from its paint event, leaving geometry and label to the
 * style.
 */
#include "ui/widgets/row_check_box.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

#include "ui/look/style.h"

namespace orvane {
namespace {

// Adding 0.5 before the cast rounds to nearest. Black over white at a share of 0.58 gives 255 *
// 0.42 = 107.1, so each channel is 107. The result is opaque.
QColor mixed(const QColor& over, const QColor& under, double share) {
  const auto mix = [share](int a, int b) { return static_cast<int>(a * share + b * (1.0 - share) + 0.5); };
  return QColor(mix(over.red(), under.red()), mix(over.green(), under.green()), mix(over.blue(), under.blue()));
}

}  // namespace

CheckBoxColours checkBoxColours(const QPalette& palette, bool enabled) {
  // Reads the Active group even for a disabled box, so the dimming comes from the shares below
  // alone.
  const QColor base = palette.color(QPalette::Active, QPalette::Base);
  const QColor text = palette.color(QPalette::Active, QPalette::Text);
  // About 4:1 against the background when it can be ticked, about 2:1 when it cannot.
  return {base, mixed(text, base, enabled ? 0.58 : 0.28), enabled ? text : mixed(text, base, 0.4)};
}

void paintRowCheckBox(QPainter& painter, const QRect& box, bool checked, bool enabled, const QPalette& palette) {
  const CheckBoxColours colours = checkBoxColours(palette, enabled);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Moves the line to pixel centres, so a 1-pixel pen covers whole pixels inside the box: a box 16
  // wide gives an outline 15 wide.
  const QRectF outline = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
  painter.setPen(QPen(colours.outline, 1));
  painter.setBrush(colours.fill);
  painter.drawRoundedRect(outline, 2, 2);
  if (checked) {
    const qreal w = outline.width(), h = outline.height();
    QPainterPath tick;
    tick.moveTo(outline.left() + w * 0.22, outline.top() + h * 0.52);
    tick.lineTo(outline.left() + w * 0.42, outline.top() + h * 0.72);
    tick.lineTo(outline.left() + w * 0.78, outline.top() + h * 0.28);
    // The tick grows with the box but stays at least 1.5 thick: a height of 15 gives 2.1, a height
    // of 10 would give 1.4 and gets 1.5.
    painter.setPen(QPen(colours.mark, std::max<qreal>(1.5, h * 0.14), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(tick);
  }
  painter.restore();
}

void OutlinedCheckBox::paintEvent(QPaintEvent*) {
  QStyleOptionButton option;
  initStyleOption(&option);
  const QRect box = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
  QPainter painter(this);
  paintRowCheckBox(painter, box, isChecked(), isEnabled(), palette());
  // The second flag limits the ring to focus moved by the keyboard, so a mouse click does not
  // leave one.
  if ((option.state & QStyle::State_HasFocus) && (option.state & QStyle::State_KeyboardFocusChange)) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(style::accent(palette()), 2));
    painter.setBrush(Qt::NoBrush);
    // Centred 1.5 outside the box, the 2-pixel pen runs from 0.5 to 2.5 pixels beyond it and
    // leaves the box's own outline clear.
    painter.drawRoundedRect(QRectF(box).adjusted(-1.5, -1.5, 1.5, 1.5), 3, 3);
  }
  if (!text().isEmpty()) {
    QStyleOptionButton label = option;
    label.rect = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
    style()->drawControl(QStyle::CE_CheckBoxLabel, &label, &painter, this);
  }
}

}  // namespace orvane
