#include "cli/cli_commands.h"

#include <unistd.h>

#include <functional>
#include <iostream>
#include <map>

#include "cli/commands.h"
#include "cli/display_text.h"
#include "core/byte_text.h"
#include "core/file_system.h"
#include "core/granted_paths.h"
#include "core/paths.h"
#include "services/access.h"
#include "services/qt_settings_store.h"

namespace orvane::cli {
namespace {

constexpr const char* kUsage =
    "usage: orvane-cli [--grant DIR]... [--json] COMMAND [ARGS]\n"
    "\n"
    "Orvane shows how full your drives are and helps reclaim space safely: nothing is\n"
    "ever deleted, only moved to the Trash after a review and a recheck of every item.\n"
    "\n"
    "commands:\n"
    "  drives                   the drive list: name, path, free, total\n"
    "  describe PATH...         each path's verdict and explanation\n"
    "  protect PATH...          each path's protection sentence, or \"not protected\"\n"
    "  caches                   every Quick Clean category: id, verdict, size or its issue\n"
    "  scan DIR...              build files found in each location, and the scan's issues\n"
    "  list DIR                 one folder's entries as Explore shows them, largest first\n"
    "  review SELECTION         the plan: items that may move and blocked paths; moves nothing\n"
    "  clean SELECTION [--yes]  review, show the plan, ask, then recheck and move to the Trash\n"
    "  grants                   the granted folders\n"
    "  grants add DIR           grant a folder, as the desktop program's \"Allow Access\" does\n"
    "  grants remove DIR        take a grant back\n"
    "  log [-n N]               the last N action-log records (20 by default), oldest first\n"
    "  help [COMMAND]           this text, or one command's\n"
    "\n"
    "SELECTION (for review and clean), one of:\n"
    "  --cache ID...                 Quick Clean categories, by the ids `caches` shows\n"
    "  --build DIR... [--kind KIND]  every reviewable build-file finding the scan of DIR\n"
    "                                finds (only those of each KIND given, as `scan` names them)\n"
    "  --manual PATH...              the paths themselves, each reviewed inside its parent\n"
    "\n"
    "options:\n"
    "  --grant DIR   look at DIR for this run only (not stored)\n"
    "  --json        print one JSON document on standard output\n"
    "\n"
    "Only granted folders are looked at: those granted in the desktop program or with\n"
    "`grants add`, plus --grant. Exit status: 0 done; 1 review or clean blocked or skipped\n"
    "something (or a grant failed); 2 usage error, nothing done.\n";

struct Command {
  std::function<int(const Arguments&, Context&)> run;
  const char* help;
  // Whether the command looks at files, and so needs the stored grants restored first.
  bool usesGrants = true;
};

const std::map<std::string, Command>& commands() {
  static const std::map<std::string, Command> table{
      {"drives", {drivesCommand,
                  "usage: orvane-cli drives\n\nThe home folder's drive (\"This Mac\") and every attached drive Orvane can\n"
                  "clean, with free and total space.\n", false}},
      {"describe", {describeCommand,
                    "usage: orvane-cli describe PATH...\n\nEach path's verdict (safe, caution, keep or unknown) and the "
                    "explanation\nExplore shows for it. Nothing is read inside the path.\n", false}},
      {"protect", {protectCommand,
                   "usage: orvane-cli protect PATH...\n\nThe sentence saying why each path can never be moved, or "
                   "\"not protected\".\n", false}},
      {"caches", {cachesCommand,
                  "usage: orvane-cli caches\n\nEvery Quick Clean category, measured: id, verdict, size, title and the "
                  "issue\nthat stopped a measurement. Waits for every measurement.\n"}},
      {"scan", {scanCommand,
                "usage: orvane-cli scan DIR...\n\nSearches each granted folder for build output, dependency folders "
                "and\narchives, measures what it finds, and lists findings of 1 MB or more (and\neverything that is "
                "kept), largest first, then the scan's issues.\n"}},
      {"list", {listCommand,
                "usage: orvane-cli list DIR\n\nOne granted folder's entries with their verdicts, measured and sorted "
                "largest\nfirst, as Explore shows them.\n"}},
      {"review", {reviewCommand,
                  "usage: orvane-cli review SELECTION\n\nInspects the selection as the review sheet does and prints the "
                  "plan: the items\nthat passed (path, entries inspected, bytes) and every blocked path with its\n"
                  "reason. Moves nothing. Exit status 1 when anything was blocked.\n\n"
                  "SELECTION: --cache ID... | --build DIR... [--kind KIND]... | --manual PATH...\n"}},
      {"clean", {cleanCommand,
                 "usage: orvane-cli clean SELECTION [--yes]\n\nReviews the selection, prints the plan, the warning and "
                 "the acknowledgement,\nthen asks you to type yes (--yes answers for you). Each item is rechecked\n"
                 "against the review and moved to the Trash only when nothing changed. Prints the\nsummary and every "
                 "skipped path. Exit status 1 when anything was blocked or skipped.\n\n"
                 "SELECTION: --cache ID... | --build DIR... [--kind KIND]... | --manual PATH...\n"}},
      {"grants", {grantsCommand,
                  "usage: orvane-cli grants | grants add DIR | grants remove DIR\n\nThe folders Orvane may look at, "
                  "shared with the desktop program.\n"}},
      {"log", {logCommand,
               "usage: orvane-cli log [-n N]\n\nThe last N records of the action log (20 by default), oldest first: "
               "time,\naction, bytes, path and note.\n", false}},
  };
  return table;
}

// Folder choices need a window; from the command line folders are granted by name.
class NoFolderPicker final : public FolderPicker {
 public:
  std::optional<std::string> chooseFolder(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
};

bool wantsHelp(const std::string& argument) { return argument == "--help" || argument == "-h"; }

}  // namespace

std::string absolutePath(const std::string& argument) {
  if (argument.starts_with('/')) return standardized(argument);
  char* current = ::getcwd(nullptr, 0);
  const std::string folder = current ? current : "/";
  std::free(current);
  return standardized(appendComponent(folder, argument));
}

int usageError(Context& context, const std::string& message) {
  context.err << "orvane-cli: " << displayPath(message) << " (see orvane-cli --help)\n";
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

std::string sizeText(std::int64_t bytes) { return bytes < 0 ? "\u2014" : byteText(bytes); }

int run(const Arguments& arguments, std::ostream& out, std::ostream& err, std::istream& in) {
  std::vector<std::string> grants;
  bool json = false;
  std::size_t next = 0;
  for (; next < arguments.size(); ++next) {
    if (arguments[next] == "--json") {
      json = true;
    } else if (arguments[next] == "--grant") {
      if (++next == arguments.size()) {
        err << "orvane-cli: --grant needs a DIR (see orvane-cli --help)\n";
        return kUsageError;
      }
      grants.push_back(absolutePath(arguments[next]));
    } else {
      break;
    }
  }
  if (next == arguments.size() || wantsHelp(arguments[next]) ||
      (arguments[next] == "help" && next + 1 == arguments.size())) {
    out << kUsage;
    return kSuccess;
  }
  std::string name = arguments[next];
  Arguments rest(arguments.begin() + static_cast<std::ptrdiff_t>(next) + 1, arguments.end());
  if (name == "help") {
    name = rest[0];
    rest = {"--help"};
  }
  auto command = commands().find(name);
  if (command == commands().end()) {
    err << "orvane-cli: unknown command \"" << displayPath(name) << "\" (see orvane-cli --help)\n";
    return kUsageError;
  }
  if (!rest.empty() && wantsHelp(rest[0])) {
    out << command->second.help;
    return kSuccess;
  }
  for (const auto& grant : grants) {
    if (!existence(grant).isDirectory) {
      err << "orvane-cli: --grant " << displayPath(grant) << " is not a folder (see orvane-cli --help)\n";
      return kUsageError;
    }
  }

  QtSettingsStore settings;
  NoFolderPicker picker;
  Access access(settings, picker);
  if (command->second.usesGrants) access.load();
  if (!grants.empty()) {
    std::vector<std::string> roots = access.roots();
    roots.insert(roots.end(), grants.begin(), grants.end());
    GrantedPaths::shared().replace(roots);
  }
  Context context{out, err, in, json, ::isatty(STDERR_FILENO) == 1, systemClock(), access, grants};
  return command->second.run(rest, context);
}

}  // namespace orvane::cli
