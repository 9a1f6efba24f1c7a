#pragma once

// The desktop's folder chooser: our own dialog with the message above a non-native file
// dialog whose accept button reads "Allow Access". Modal: the one nested event loop of the
// window, since the access store's choose() answers synchronously.

#include <QPointer>

#include "platform/folder_picker.h"

class QWidget;

namespace orvane {

class QtFolderPicker final : public FolderPicker {
 public:
  void setParentWindow(QWidget* window) { parent_ = window; }
  std::optional<std::string> chooseFolder(const std::string& startingAt, const std::string& message,
                                          const std::string& prompt) override;

 private:
  QPointer<QWidget> parent_;
};

}  // namespace orvane
