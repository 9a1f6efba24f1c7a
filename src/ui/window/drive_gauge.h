#pragma once

// One drive: its symbol, name, free space and a bar of the used fraction.

#include <QWidget>

#include "core/records.h"

namespace orvane {

class DriveGauge final : public QWidget {
  Q_OBJECT

 public:
  explicit DriveGauge(const Drive& drive, QWidget* parent = nullptr);
  void setDrive(const Drive& drive);
  const Drive& drive() const { return drive_; }

  QString freeText() const;
  QString totalText() const;
  QColor barColour() const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Drive drive_;
};

}  // namespace orvane
