/*
 * Passes paths and URLs to an opener process, or asks a file manager over D-Bus to show an item,
 * and reports the result through an optional completion. open and openUrl check their argument and
 * then meet in runOpener; revealInFileViewer goes through open when the bus gives no proper reply.
 * In runOpener a failed start, an exit and a timer compete, and a shared completion slot lets the
 * first of them report. Timers, process signals and bus replies all need a running event loop.
 */
#include "platform/linux_workspace.h"

#include <QDBusMessage>
#include <QProcess>
#include <QTimer>
#include <memory>

#include "core/paths.h"
#include "platform/dbus_call.h"
#include "platform/file_uri.h"

namespace orvane {
namespace {

// Calls the completion at most once, whichever outcome comes first.
std::shared_ptr<Workspace::Completion> once(Workspace::Completion done) {
  return std::make_shared<Workspace::Completion>(std::move(done));
}

void finish(const std::shared_ptr<Workspace::Completion>& done, bool succeeded) {
  if (!*done) return;
  // The slot is emptied before the call, so a later outcome, or one arriving while the completion
  // runs, stops at the test above, as does a caller's empty completion.
  auto completion = std::exchange(*done, nullptr);
  completion(succeeded);
}

// A scheme, so the opener can never read the argument as an option or a relative file name.
bool hasScheme(const std::string& url) {
  std::size_t i = 0;
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (url.empty() || !letter(url[0])) return false;
  while (++i < url.size() && (letter(url[i]) || digit(url[i]) || url[i] == '+' || url[i] == '-' || url[i] == '.')) {
  }
  return i < url.size() && url[i] == ':';
}

// The zero timer delivers the failure from the event loop, so the caller has returned before its
// completion runs.
void failLater(QObject* context, Workspace::Completion done) {
  if (!done) return;
  QTimer::singleShot(0, context, [done = std::move(done)] { done(false); });
}

}  // namespace

LinuxWorkspace::LinuxWorkspace(QDBusConnection bus, QString opener, std::chrono::milliseconds stillRunningMeansOpened)
    : bus_(std::move(bus)), opener_(std::move(opener)), stillRunningMeansOpened_(stillRunningMeansOpened) {}

void LinuxWorkspace::open(const std::string& path, Completion done) {
  // A file URI is plain ASCII whatever bytes the name holds, and never reads as an option.
  if (path.empty() || path.front() != '/') return failLater(&context_, std::move(done));
  runOpener(QString::fromLatin1(fileUri(path)), std::move(done));
}

void LinuxWorkspace::openUrl(const std::string& url, Completion done) {
  if (!hasScheme(url)) return failLater(&context_, std::move(done));
  runOpener(QString::fromUtf8(url.data(), static_cast<qsizetype>(url.size())), std::move(done));
}

void LinuxWorkspace::revealInFileViewer(const std::string& path, Completion done) {
  if (path.empty() || path.front() != '/') return failLater(&context_, std::move(done));
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
      QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
  call << QStringList{QString::fromLatin1(fileUri(path))} << QString();
  // The path is copied because the reply comes after this call has returned; the lambda is mutable
  // so that the completion can be moved on into the fallback.
  whenAnswered(bus_, call, &context_, [this, path, done = std::move(done)](const QDBusMessage& reply) mutable {
    if (reply.type() == QDBusMessage::ReplyMessage) {
      if (done) done(true);
      return;
    }
    // No file manager on the bus: the parent folder at least, without the selection.
    open(std::string(parentPath(path)), std::move(done));
  });
}

void LinuxWorkspace::runOpener(const QString& argument, Completion done) {
  auto outcome = once(std::move(done));
  auto* process = new QProcess(&context_);
  // With no pipes to this process, a handler that stays open cannot pile up unread output here.
  process->setStandardInputFile(QProcess::nullDevice());
  process->setStandardOutputFile(QProcess::nullDevice());
  process->setStandardErrorFile(QProcess::nullDevice());
  QObject::connect(process, &QProcess::errorOccurred, &context_, [process, outcome](QProcess::ProcessError error) {
    // Other errors, such as a crash, are followed by finished, which reports and frees the
    // process. A failed start never emits it, so both are done here.
    if (error != QProcess::FailedToStart) return;
    finish(outcome, false);
    process->deleteLater();
  });
  QObject::connect(process, &QProcess::finished, &context_,
                   [process, outcome](int exitCode, QProcess::ExitStatus status) {
                     finish(outcome, status == QProcess::NormalExit && exitCode == 0);
                     process->deleteLater();
                   });
  // The process is the timer's context, so deleting it cancels the timer. With three seconds, exit
  // code 4 after one second reports failure; after five, success has already been reported and the
  // exit only frees the process.
  QTimer::singleShot(stillRunningMeansOpened_, process, [outcome] { finish(outcome, true); });
  process->start(opener_, {argument});
}

}  // namespace orvane
