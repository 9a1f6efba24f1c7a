#include "ui/window/trash_line.h"

#include "cleanup/shown_text.h"
#include "core/byte_text.h"
#include "ui/look/style.h"
#include "ui/look/ui_texts.h"

namespace orvane {

TrashLine::TrashLine(Open open, QWidget* parent) : QPushButton(parent), open_(std::move(open)) {
  setObjectName(QStringLiteral("trashLine"));
  setFlat(true);
  setAutoDefault(false);
  setCursor(Qt::PointingHandCursor);
  setFont(style::font(style::Font::caption, font()));
  // A link: the colour follows the palette when the appearance changes; no frame, no padding
  // that would make the disk bar taller than the text.
  setStyleSheet(QStringLiteral("QPushButton { color: palette(link); border: none; padding: 0px; text-align: left; }"));
  setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  connect(this, &QPushButton::clicked, this, [this] {
    if (open_ && holds()) open_(trash_.folder);
  });
  setTrash({});
}

void TrashLine::setTrash(const TrashSize& trash) {
  trash_ = trash;
  const QString text = holds() ? shownText(texts::inTheTrash(byteText(trash.bytes), trash.atLeast)) : QString();
  setText(text);
  setAccessibleName(text);
  setAccessibleDescription(holds() ? shownText(texts::showTrash) : QString());
  setVisible(holds());
}

}  // namespace orvane
