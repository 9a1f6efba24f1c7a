/*
 * Takes a command line from its words to an exit status. run parses the words and stops at a parse
 * error; runCommand then answers version and help, lets a print command write directly, or builds
 * a Context and calls the command's run function. The text helpers that follow are shared by the
 * commands.
 */
#include "cli/cli_commands.h"

#include <time.h>
#include <unistd.h>

#include <ctime>

#include "cli/cli_context.h"
#include "cli/command_line.h"
#include "cli/command_table.h"
#include "cli/commands.h"
#include "cli/output_check.h"
#include "core/byte_text.h"
#include "core/file_system.h"
#include "core/granted_paths.h"
#include "core/locations.h"
#include "core/paths.h"
#include "core/shown_path.h"
#include "services/access.h"
#include "services/qt_settings_store.h"

#ifndef ORVANE_VERSION
#define ORVANE_VERSION "unknown"
#endif

namespace orvane::cli {
namespace {

// Folder choices need a window; from the command line folders are granted by name.
class NoFolderPicker final : public FolderPicker {
 public:
  std::optional<std::string> chooseFolder(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
};

int runCommand(const CommandLine& line, std::ostream& out, std::ostream& err, std::istream& in) {
  if (line.version) {
    out << "orvane-cli " ORVANE_VERSION "\n";
    return finishOutput(out, err, kSuccess);
  }
  if (!line.command || line.help) {
    out << helpText(line.command);
    return finishOutput(out, err, kSuccess);
  }
  // Print commands leave here, before the settings store and the grants are set up, so they depend
  // on neither.
  if (line.command->print) return finishOutput(out, err, line.command->print(line.arguments, out, err));
  std::vector<std::string> grants;
  // The --grant folders are checked before the settings are opened, and the first one that is not
  // a folder ends the run.
  for (const auto& grant : line.grants) {
    grants.push_back(absolutePath(grant));
    if (!existence(grants.back()).isDirectory)
      return usageError(err, "--grant " + grants.back() + " is not a folder");
  }

  QtSettingsStore settings;
  if (settings.damageNotice()) err << *settings.damageNotice() << "\n";
  NoFolderPicker picker;
  Access access(settings, picker);
  if (line.command->usesGrants) access.load();
  if (!grants.empty()) {
    // replace is handed a complete list, so the roots held by access go in ahead of this run's
    // folders; grants alone would leave them out.
    std::vector<std::string> roots = access.roots();
    roots.insert(roots.end(), grants.begin(), grants.end());
    GrantedPaths::shared().replace(roots);
  }
  // Context refers to settings and access rather than owning them, so both must outlive the call
  // to run. The command can fill in lostOutputNote, which is read only after run returns.
  Context context{out, err, in, line.json, ::isatty(STDERR_FILENO) == 1, systemClock(), access, settings, grants, {}};
  const int status = line.command->run(line.arguments, context);
  return finishOutput(out, err, status, context.lostOutputNote);
}

}  // namespace

int helpCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  const auto topics = plainArguments(arguments);
  if (topics.size() > 1) return usageError(err, "help takes one COMMAND");
  // With no topic the pointer stays null, as it is for a line without a command, so both print the
  // same help.
  const CommandSpec* topic = topics.empty() ? nullptr : findCommand(topics[0]);
  if (!topics.empty() && !topic) return usageError(err, "unknown command \"" + topics[0] + "\"");
  out << helpText(topic);
  return kSuccess;
}

std::vector<std::string> plainArguments(const Arguments& arguments) {
  std::vector<std::string> plain;
  for (const auto& argument : arguments)
    if (argument.option.empty()) plain.push_back(argument.value);
  return plain;
}

std::string absolutePath(const std::string& argument) {
  if (argument.starts_with('/')) return onRealHome(standardized(argument));
  // Given a null buffer, getcwd allocates the text itself, hence the free. If it fails, the path
  // is built from "/" instead, and freeing null does nothing.
  char* current = ::getcwd(nullptr, 0);
  const std::string folder = current ? current : "/";
  std::free(current);
  return onRealHome(standardized(appendComponent(folder, argument)));
}

int usageError(std::ostream& err, const std::string& message) {
  err << "orvane-cli: " << shownPath(message) << " (see orvane-cli --help)\n";
  return kUsageError;
}

std::string_view verdictName(Verdict verdict) {
  switch (verdict) {
    case Verdict::safe: return "safe";
    case Verdict::caution: return "caution";
    case Verdict::keep: return "keep";
    case Verdict::unknown: break;
  }
  return "unknown";
}

// A negative size means not known and becomes a dash; 0 is a real size and goes to byteText.
std::string sizeText(std::int64_t bytes) { return bytes < 0 ? "\u2014" : byteText(bytes); }

std::string utcTimeText(WallTime time) {
  const time_t seconds = std::chrono::system_clock::to_time_t(time);
  struct tm utc {};
  ::gmtime_r(&seconds, &utc);
  // For a four-digit year the text has 20 characters, such as 1970-01-01T00:00:00Z for time zero,
  // so 32 leaves room for it and the closing null.
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return buffer;
}

int run(const std::vector<std::string>& words, std::ostream& out, std::ostream& err, std::istream& in) {
  CommandLineParse parse = parseCommandLine(words);
  if (!parse.error.empty()) return usageError(err, parse.error);
  return runCommand(parse.line, out, err, in);
}

}  // namespace orvane::cli
