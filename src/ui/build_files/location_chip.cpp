#include "ui/build_files/location_chip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "cleanup/shown_text.h"
#include "core/byte_text.h"
#include "core/file_system.h"
#include "services/drives.h"
#include "ui/look/symbols.h"
#include "ui/look/ui_texts.h"
#include "ui/widgets/labels.h"
#include "ui/widgets/path_text.h"

namespace orvane {

QString chipFreeText(const std::optional<LocationFacts>& facts) {
  if (facts && !facts->isDirectory) return shownText(texts::notConnected);
  return shownText(texts::freeText(byteText(facts ? facts->free : -1)));
}

// Shared by the view and its probe threads: a thread publishes only while the view is there.
struct LocationProbe::Mailbox {
  std::mutex lock;
  std::condition_variable idle;
  bool open = true;
  int running = 0;
};

LocationProbe::LocationProbe(const VolumeHost& volumes, QObject* parent, std::chrono::milliseconds limit)
    : QObject(parent), volumes_(volumes), reads_(limit), mailbox_(std::make_shared<Mailbox>()) {}

LocationProbe::~LocationProbe() {
  std::unique_lock hold(mailbox_->lock);
  mailbox_->open = false;
  mailbox_->idle.wait_for(hold, std::chrono::milliseconds(200), [this] { return mailbox_->running == 0; });
}

void LocationProbe::probe(std::vector<std::string> locations) {
  const int generation = ++generation_;
  {
    std::lock_guard hold(mailbox_->lock);
    ++mailbox_->running;
  }
  std::thread([mailbox = mailbox_, reads = reads_, &volumes = volumes_, locations = std::move(locations), generation,
               this] {
    std::map<std::string, LocationFacts> found;
    for (const auto& location : locations) {
      {
        std::lock_guard hold(mailbox->lock);
        if (!mailbox->open) break;
      }
      // A location that does not answer in time, or still hangs from an earlier probe, is as
      // good as not connected; each hangs at most one thread.
      found.emplace(location, reads(location, [location, &volumes] {
                                LocationFacts facts;
                                facts.isDirectory = existence(location).isDirectory;
                                if (facts.isDirectory) facts.free = capacityOf(volumes, location).free;
                                return facts;
                              }).value_or(LocationFacts{}));
    }
    std::lock_guard hold(mailbox->lock);
    if (mailbox->open)
      QMetaObject::invokeMethod(this, [this, generation, found = std::move(found)]() mutable {
        if (generation != generation_) return;
        known_ = std::move(found);
        emit probed();
      }, Qt::QueuedConnection);
    --mailbox->running;
    mailbox->idle.notify_all();
  }).detach();
}

std::optional<LocationFacts> LocationProbe::facts(const std::string& location) const {
  const auto found = known_.find(location);
  if (found == known_.end()) return std::nullopt;
  return found->second;
}

LocationChip::LocationChip(const std::string& location, QWidget* parent) : QFrame(parent), location_(location) {
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(10, 3, 10, 3);  // the chip row's height is taken from the list
  row->setSpacing(6);
  auto* icon = new QLabel(this);
  const int side = fontMetrics().height();
  const bool drive = location.starts_with("/media/") || location.starts_with("/run/media/") || location.starts_with("/mnt/");
  icon->setPixmap(symbols::icon(drive ? symbols::Symbol::externalDrive : symbols::Symbol::folder).pixmap(side, side));
  row->addWidget(icon);
  auto* column = new QVBoxLayout;
  column->setSpacing(0);
  // A long folder name gives way in its middle when the strip is short of room, down to about
  // 18 characters; the whole path is its tooltip and what a screen reader reads.
  auto* name = new ElidedLabel(this);
  name_ = name;
  name->setFont(style::font(style::Font::callout, font(), QFont::Medium));
  name->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  name->setFullText(displayedName(location));
  name->setMinimumWidth(std::min(name->fontMetrics().averageCharWidth() * 18, name->sizeHint().width()));
  const QString path = displayedPath(location);
  name->setToolTip(path);
  name->setAccessibleName(path);
  setToolTip(path);
  setAccessibleName(path);
  free_ = makeLabel(chipFreeText(std::nullopt), style::Font::caption2, this, Tone::secondary);
  column->addWidget(name_);
  // Beside the free space, not below it: the chip row keeps one height.
  growth_ = makeLabel(QString(), style::Font::caption2, this, Tone::secondary);
  growth_->hide();
  auto* facts = new QHBoxLayout;
  facts->setSpacing(8);
  facts->addWidget(free_);
  facts->addWidget(growth_);
  column->addLayout(facts);
  row->addLayout(column);
  remove_ = new QToolButton(this);
  remove_->setAutoRaise(true);
  remove_->setIcon(symbols::icon(symbols::Symbol::close));
  remove_->setAccessibleName(shownText(texts::remove));
  remove_->setToolTip(shownText(texts::remove));
  remove_->setAccessibleDescription(path);  // which location it removes
  connect(remove_, &QToolButton::clicked, this, [this] { emit removeRequested(location_); });
  row->addWidget(remove_);
}

void LocationChip::setFacts(const std::optional<LocationFacts>& facts) { free_->setText(chipFreeText(facts)); }

void LocationChip::setGrowth(const std::string& text) {
  growth_->setText(QString::fromStdString(text));
  growth_->setVisible(!text.empty());
}

void LocationChip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
  painter.fillPath(shape, style::withAlpha(style::secondary(palette()), 0.10));
}

}  // namespace orvane
