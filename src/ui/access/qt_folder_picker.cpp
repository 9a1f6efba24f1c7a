/*
 * Wraps a file dialog as a plain widget inside a dialog of its own, runs it modally, and turns the
 * choice into path bytes. Cancelling, an empty selection and a path that is not an existing
 * directory all give nullopt.
 */
#include "ui/access/qt_folder_picker.h"

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QVBoxLayout>
#include <sys/stat.h>

#include "cleanup/shown_text.h"

namespace orvane {

// The dialog lives on the stack and owns its children, so every return path destroys them all. If
// the parent window is gone, parent_ is null and the dialog opens without a parent.
std::optional<std::string> QtFolderPicker::chooseFolder(const std::string& startingAt, const std::string& message,
                                                        const std::string& prompt) {
  QDialog dialog(parent_);
  dialog.setObjectName(QStringLiteral("folderPicker"));
  dialog.setWindowTitle(shownText(prompt));
  auto* column = new QVBoxLayout(&dialog);
  auto* label = new QLabel(shownText(message), &dialog);
  label->setTextFormat(Qt::PlainText);
  label->setWordWrap(true);
  column->addWidget(label);
  auto* files = new QFileDialog(&dialog);
  // Without this flag the file dialog would open as a window of its own instead of sitting in the
  // column.
  files->setWindowFlags(Qt::Widget);
  files->setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::ShowDirsOnly);
  files->setFileMode(QFileDialog::Directory);
  files->setLabelText(QFileDialog::Accept, shownText(prompt));
  files->setDirectory(QFile::decodeName(QByteArray::fromStdString(startingAt)));
  column->addWidget(files);
  QObject::connect(files, &QFileDialog::accepted, &dialog, &QDialog::accept);
  QObject::connect(files, &QFileDialog::rejected, &dialog, &QDialog::reject);
  dialog.resize(760, 520);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = files->selectedFiles();
  if (chosen.isEmpty()) return std::nullopt;
  const QByteArray path = QFile::encodeName(chosen.first());
  // Only an existing folder; a name the dialog could not spell exactly will not be one.
  struct stat status {};
  // stat follows symbolic links, so a link to a directory is accepted, and the link's own path is
  // returned.
  if (::stat(path.constData(), &status) != 0 || !S_ISDIR(status.st_mode)) return std::nullopt;
  return path.toStdString();
}

}  // namespace orvane
