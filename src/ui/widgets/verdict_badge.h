#pragma once

// A verdict as a coloured capsule with its symbol and word; one drawing function shared by the
// badge widget and every list delegate.

#include <QColor>
#include <QIcon>
#include <QSize>
#include <QString>
#include <QWidget>

#include "core/records.h"

class QPainter;
class QFont;

namespace orvane {

struct VerdictLook {
  QString word;
  QIcon icon;
  QColor colour;
};
VerdictLook verdictLook(Verdict verdict);

QSize verdictBadgeSize(Verdict verdict, const QFont& base);
// Paints the badge with its top-left corner at `topLeft`.
void paintVerdictBadge(QPainter& painter, QPoint topLeft, Verdict verdict, const QFont& base);

class VerdictBadge final : public QWidget {
  Q_OBJECT

 public:
  explicit VerdictBadge(Verdict verdict, QWidget* parent = nullptr);
  void setVerdict(Verdict verdict);
  Verdict verdict() const { return verdict_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Verdict verdict_;
};

}  // namespace orvane
