#pragma once

// One build location as a removable chip: its symbol, name, free space or "not connected",
// and what its findings grew by. The name is elided in its middle where room is short; the
// chip's tooltip and accessible name are the whole path. Whether the location exists and how much space its drive has are asked off the
// main thread and bounded (a dead network mount can hold such a call for minutes) by LocationProbe.

#include <QFrame>
#include <QObject>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/bounded_reads.h"

class QLabel;
class QToolButton;

namespace orvane {

class VolumeHost;

struct LocationFacts {
  bool isDirectory = false;
  std::int64_t free = -1;  // unknown
};

// "{free} free" for an existing folder ("… free" while unknown), else "not connected".
QString chipFreeText(const std::optional<LocationFacts>& facts);

class LocationProbe final : public QObject {
  Q_OBJECT

 public:
  // `volumes` must outlive a read left hanging (the program's own does).
  explicit LocationProbe(const VolumeHost& volumes, QObject* parent = nullptr,
                         std::chrono::milliseconds limit = std::chrono::seconds(2));
  // Stops publishing; waits a moment for a probe under way, then leaves it behind.
  ~LocationProbe() override;

  // Asks again about these locations; `probed` follows once all have answered.
  void probe(std::vector<std::string> locations);
  std::optional<LocationFacts> facts(const std::string& location) const;

 signals:
  void probed();

 private:
  struct Mailbox;
  const VolumeHost& volumes_;
  BoundedReads<LocationFacts> reads_;
  std::shared_ptr<Mailbox> mailbox_;
  std::map<std::string, LocationFacts> known_;
  int generation_ = 0;
};

class LocationChip final : public QFrame {
  Q_OBJECT

 public:
  LocationChip(const std::string& location, QWidget* parent = nullptr);
  const std::string& location() const { return location_; }
  void setFacts(const std::optional<LocationFacts>& facts);
  // What its findings changed by since a day or more ago; hidden when empty.
  void setGrowth(const std::string& text);
  QLabel* nameLabel() const { return name_; }
  QLabel* freeLabel() const { return free_; }
  QLabel* growthLabel() const { return growth_; }
  QToolButton* removeButton() const { return remove_; }

 signals:
  void removeRequested(const std::string& location);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::string location_;
  QLabel* name_;
  QLabel* free_;
  QLabel* growth_;
  QToolButton* remove_;
};

}  // namespace orvane
