#pragma once

// The window's symbols: each is a freedesktop icon name with a standard-pixmap fallback for
// desktops without an icon theme.

#include <QIcon>

namespace orvane::symbols {

enum class Symbol {
  internalDrive,
  externalDrive,
  computer,
  package,
  folder,
  home,
  trash,
  trashFull,
  refresh,
  info,
  share,
  warning,
  question,
  lockOpen,
  lockClosed,
  find,
  close,
  chevron,
  waveform,
  checklist,
  stack,
  sparkles,
  undo,
};

QIcon icon(Symbol symbol);

}  // namespace orvane::symbols
