#include "ui/access/access_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "cleanup/shown_text.h"
#include "core/locations.h"
#include "core/paths.h"
#include "services/access.h"
#include "ui/look/symbols.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/path_text.h"

namespace orvane {

AccessCard::AccessCard(Access& access, std::function<void()> onNotNow, QWidget* parent)
    : QFrame(parent), access_(access), onNotNow_(std::move(onNotNow)) {
  setObjectName(QStringLiteral("accessCard"));
  style::fillBackground(*this, style::withAlpha(style::accent(palette()), 0.08));

  auto* row = new QHBoxLayout(this);
  // One band, buttons beside the text: the card leaves the height to the list below it.
  row->setContentsMargins(14, 4, 14, 4);
  row->setSpacing(14);
  auto* icon = new QLabel(this);
  const int side = static_cast<int>(fontMetrics().height() * 1.8);
  icon->setPixmap(symbols::icon(symbols::Symbol::lockOpen).pixmap(side, side));
  icon->setAlignment(Qt::AlignTop);
  row->addWidget(icon);
  auto* column = new QVBoxLayout;
  column->setSpacing(1);
  title_ = makeLabel(QString(), style::Font::headline, this);
  text_ = makeLabel(QString(), style::Font::callout, this, Tone::secondary);
  text_->setWordWrap(true);
  buttonRow_ = new QHBoxLayout;
  buttonRow_->setSpacing(8);
  column->addWidget(title_);
  column->addWidget(text_);
  row->addLayout(column, 1);
  row->addLayout(buttonRow_);
}

QPushButton* AccessCard::addButton(const QString& text) {
  auto* button = new QPushButton(text, this);
  button->setAutoDefault(false);
  buttonRow_->insertWidget(buttonRow_->count() - 1, button);
  return button;
}

void AccessCard::show(bool needsHome, const std::vector<Drive>& missingDrives) {
  // Rebuilt only when what it shows changed: a button rebuilt between its press and release
  // loses the click, and the keyboard focus goes with it.
  Shown shown{needsHome, {}};
  for (const Drive& drive : missingDrives) shown.driveURLs.push_back(drive.url);
  if (shown_ == shown) return;
  shown_ = std::move(shown);

  // Each button carries the drive it was made for. The old ones may be inside their own click
  // (a grant made from the card), so they go later.
  while (QLayoutItem* item = buttonRow_->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
  buttonRow_->addStretch(1);

  std::vector<std::string> names;
  for (const Drive& drive : missingDrives) names.push_back(displayedName(drive.url).toStdString());
  title_->setText(shownText(needsHome ? texts::cardHomeTitle : texts::cardDriveTitle));
  text_->setText(shownText(needsHome ? std::string(texts::cardHomeText) : texts::cardDriveText(names)));

  if (needsHome) {
    QPushButton* choose = addButton(shownText(texts::chooseFolder));
    connect(choose, &QPushButton::clicked, this, [this] { access_.choose(homeFolder(), Access::kChooseMessage); });
    QPushButton* home = addButton(shownText(texts::allowHomeFolder));
    connect(home, &QPushButton::clicked, this, [this] { access_.requestHome(); });
  }
  for (std::size_t i = 0; i < missingDrives.size(); ++i) {
    QPushButton* allow = addButton(shownText(texts::allowDrive(names[i])));
    connect(allow, &QPushButton::clicked, this, [this, url = missingDrives[i].url, name = names[i]] {
      access_.choose(url, texts::allowDriveMessage(name));
    });
  }
  if (!needsHome) {
    QPushButton* notNow = addButton(shownText(texts::notNow));
    notNow->setFlat(true);
    connect(notNow, &QPushButton::clicked, this, [this] { onNotNow_(); });
  }
  setVisible(needsHome || !missingDrives.empty());
}

std::vector<QPushButton*> AccessCard::buttons() const {
  std::vector<QPushButton*> result;
  for (int i = 0; i < buttonRow_->count(); ++i)
    if (auto* button = qobject_cast<QPushButton*>(buttonRow_->itemAt(i)->widget())) result.push_back(button);
  return result;
}

}  // namespace orvane
