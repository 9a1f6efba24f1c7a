// `completion SHELL`: bash, zsh and fish scripts made from the command table, so they offer
// exactly the commands and options the parser accepts.

#include <set>

#include "cli/cli_context.h"
#include "cli/command_table.h"
#include "cli/commands.h"
#include "quickclean/target_catalogue.h"
#include "safety/build_rules.h"

namespace orvane::cli {
namespace {

enum class Shell { bash, zsh, fish };

// The generated functions print these names and the completion scripts compare against them
// literally, so a name changed here must be changed in the scripts' case lists as well. They
// contain no spaces, because a space separates two kinds in the output of _orvane_cli_option.
std::string_view kindName(WordKind kind) {
  switch (kind) {
    case WordKind::none: return "none";
    case WordKind::path: return "path";
    case WordKind::folder: return "folder";
    case WordKind::cacheId: return "cacheId";
    case WordKind::buildKind: return "buildKind";
    case WordKind::count: return "count";
    case WordKind::command: return "command";
    case WordKind::grantsAction: return "grantsAction";
    case WordKind::shell: return "shell";
  }
  return "none";
}

// A single-quoted word for the shell (every text here is plain, but quote it properly anyway).
std::string quoted(std::string_view text, Shell shell) {
  std::string out = "'";
  for (char c : text) {
    if (c != '\'' && !(shell == Shell::fish && c == '\\')) out += c;
    else if (shell == Shell::fish) out += std::string("\\") + c;
    else out += "'\\''";
  }
  return out + "'";
}

// The fixed words each kind offers, in order.
std::vector<std::string> wordsOf(WordKind kind) {
  std::vector<std::string> words;
  switch (kind) {
    case WordKind::command:
      for (const auto& command : commandTable()) words.emplace_back(command.name);
      break;
    case WordKind::cacheId:
      for (const auto& target : TargetCatalogue::all()) words.push_back(target.id);
      break;
    case WordKind::buildKind: {
      // Archives are never part of a --build selection.
      std::set<std::string_view> seen;
      // This rule's kind is added separately, ahead of those in kBuildRules. Several build rules
      // may share a kind; insert reports true only for the first of them, so the later ones add
      // nothing and the table's order is kept.
      words.emplace_back(kDerivedDataRule.kind);
      for (const auto& rule : kBuildRules)
        if (seen.insert(rule.kind).second) words.emplace_back(rule.kind);
      break;
    }
    case WordKind::grantsAction: words = {"add", "remove"}; break;
    case WordKind::shell: words = {"bash", "zsh", "fish"}; break;
    // Kinds such as path, folder and count have no fixed words and give an empty list.
    default: break;
  }
  return words;
}

// One arm of a generated `case` or `switch`: the shell commands in lines run when the pattern
// matches. The pattern is written out unchanged, so whoever builds it must do the quoting.
struct Branch {
  std::string pattern;  // already in the shell's syntax
  std::vector<std::string> lines;
};

// A function that matches its arguments, joined by a space, against the branches, then runs
// `after`.
std::string caseFunction(Shell shell, std::string_view name, const std::vector<std::string>& parameters,
                         const std::vector<Branch>& branches, const std::vector<std::string>& after = {}) {
  const bool fish = shell == Shell::fish;
  std::string subject;
  // For the parameters command and option, fish gets "$command $option" and the other shells get
  // "$1 $2". A pattern over two parameters must therefore hold the same single space between its
  // parts.
  for (std::size_t i = 0; i < parameters.size(); ++i)
    subject += (i ? " $" : "$") + (fish ? parameters[i] : std::to_string(i + 1));
  std::string text;
  if (fish) {
    text = "function " + std::string(name) + " --argument-names";
    for (const auto& parameter : parameters) text += " " + parameter;
    text += "\n  switch \"" + subject + "\"\n";
  } else {
    text = std::string(name) + "() {\n  case \"" + subject + "\" in\n";
  }
  // The shells run only the first arm that matches, so the order of branches decides which one
  // wins when patterns overlap.
  for (const auto& branch : branches) {
    text += fish ? "    case " + branch.pattern + "\n" : "    " + branch.pattern + ")\n";
    for (const auto& line : branch.lines) text += "      " + line + "\n";
    if (!fish) text += "      ;;\n";
  }
  text += fish ? "  end\n" : "  esac\n";
  // These lines stand after the closing of the case, so they run whether or not a branch matched.
  // That is how the global options are offered even when no command has been typed yet.
  for (const auto& line : after) text += "  " + line + "\n";
  return text + (fish ? "end\n\n" : "}\n\n");
}

// The table as shell functions (bash and zsh share their syntax):
//   _orvane_cli_option COMMAND OPTION   prints "VALUE FOLLOWING" kinds, nothing when unknown
//   _orvane_cli_options COMMAND         the options to offer, one a line
//   _orvane_cli_operands COMMAND        the kind of its plain words
//   _orvane_cli_words KIND              the fixed words of a kind, one a line
std::string tableFunctions(Shell shell) {
  // The text is an argument to a fixed printf format, so an option name such as --grant or a
  // percent sign is printed as it stands.
  auto printLine = [shell](std::string_view text) { return "printf '%s\\n' " + quoted(text, shell); };
  auto printLines = [&printLine](const std::vector<std::string>& words) {
    std::vector<std::string> lines;
    for (const auto& word : words) lines.push_back(printLine(word));
    return lines;
  };
  // Both kinds are printed, with "none" holding an empty place: an option that takes a folder and
  // sets nothing for later words gives "folder none". The scripts split this at the space.
  auto kinds = [&printLine](const OptionSpec& option) {
    return std::vector{printLine(std::string(kindName(option.value)) + " " + std::string(kindName(option.following)))};
  };
  auto exactly = [shell](std::string_view text) { return quoted(text, shell); };
  // The star must stand outside the quotes in bash and zsh to match any text, giving *' --grant'.
  // Fish would expand a bare star to file names, so it gets '* --grant' and its switch reads the
  // star.
  auto endingWith = [shell](std::string_view text) {
    return shell == Shell::fish ? quoted("*" + std::string(text), shell) : "*" + quoted(text, shell);
  };

  // One list of branches for each of the four functions returned at the end, filled from the
  // command table and the global options.
  std::vector<Branch> options, offered, operands, words;
  std::vector<std::string> globals;
  for (const auto& command : commandTable()) {
    std::vector<std::string> names;
    for (const auto& option : command.options) {
      options.push_back({exactly(std::string(command.name) + " " + std::string(option.name)), kinds(option)});
      names.emplace_back(option.name);
    }
    // A command without options of its own needs no branch, since the global options are printed
    // after the case anyway.
    if (!names.empty()) offered.push_back({exactly(command.name), printLines(names)});
    // Without a branch the function prints nothing; the bash and zsh scripts read that as none,
    // and in fish an empty kind matches no case.
    if (command.operands != WordKind::none) operands.push_back({exactly(command.name), {printLine(kindName(command.operands))}});
  }
  // These patterns accept any command in front, including an empty one: before a command is typed
  // the subject is " --grant", which still matches. They follow the commands' own options, so a
  // command's exact entry wins over a global option of the same name.
  for (const auto& option : globalOptions()) {
    options.push_back({endingWith(" " + std::string(option.name)), kinds(option)});
    globals.emplace_back(option.name);
  }
  // Offered along with the options; in the scripts, words after it are no longer read as options.
  globals.emplace_back("--");
  // The kinds that have fixed words. This list, the cases in wordsOf and the kinds that each
  // script passes to _orvane_cli_words have to agree, or a kind would complete to nothing.
  for (WordKind kind : {WordKind::command, WordKind::cacheId, WordKind::buildKind, WordKind::grantsAction, WordKind::shell})
    words.push_back({exactly(kindName(kind)), printLines(wordsOf(kind))});

  return caseFunction(shell, "_orvane_cli_option", {"command", "option"}, options) +
         caseFunction(shell, "_orvane_cli_options", {"command"}, offered, printLines(globals)) +
         caseFunction(shell, "_orvane_cli_operands", {"command"}, operands) +
         caseFunction(shell, "_orvane_cli_words", {"kind"}, words);
}

// bash and zsh: what the word being completed is ("KIND COMMAND"), from that word and the words
// before it.
constexpr const char* kKindFunction = R"sh(_orvane_cli_kind() {
  local cur=$1 command= following= want= ended= operands=0 word spec kind
  shift
  for word in "$@"; do
    if [[ -n $want ]]; then want=; continue; fi
    if [[ -z $ended && $word == -- ]]; then ended=1; continue; fi
    if [[ -z $ended && $word == -?* ]]; then
      spec=$(_orvane_cli_option "$command" "$word")
      [[ -n $spec && ${spec% *} != none ]] && want=${spec% *}
      [[ -n $spec && ${spec#* } != none ]] && following=${spec#* }
      continue
    fi
    if [[ -z $command ]]; then command=$word; else operands=$((operands + 1)); fi
  done
  if [[ -n $want ]]; then kind=$want
  elif [[ -z $ended && $cur == -* ]]; then kind=options
  elif [[ -z $command ]]; then kind=command
  elif [[ -n $following ]]; then kind=$following
  else
    kind=$(_orvane_cli_operands "$command")
    [[ $kind == grantsAction && $operands -gt 0 ]] && kind=folder
  fi
  printf '%s %s\n' "${kind:-none}" "$command"
}

)sh";

// The slice of COMP_WORDS leaves out the program name and the word being typed, which is passed
// first. IFS is a line break so that candidates containing spaces stay whole, while read gets a
// space of its own to part the kind from the command. Backslashes are removed from the typed word
// before matching, because the candidates are printed without them.
constexpr const char* kBashCompletion = R"sh(_orvane_cli() {
  local IFS=$'\n' cur=${COMP_WORDS[COMP_CWORD]} kind command
  IFS=' ' read -r kind command <<< "$(_orvane_cli_kind "$cur" "${COMP_WORDS[@]:1:COMP_CWORD-1}")"
  case $kind in
    path) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -f -- "$cur")) ;;
    folder) compopt -o filenames 2>/dev/null; COMPREPLY=($(compgen -d -- "$cur")) ;;
    options) COMPREPLY=($(compgen -W "$(_orvane_cli_options "$command")" -- "$cur")) ;;
    command|cacheId|buildKind|grantsAction|shell)
      # Words with spaces (build kinds) come back quoted by the filenames option.
      compopt -o filenames 2>/dev/null
      COMPREPLY=($(compgen -W "$(_orvane_cli_words "$kind")" -- "${cur//\\/}")) ;;
    *) COMPREPLY=() ;;
  esac
}
complete -F _orvane_cli orvane-cli
)sh";

// zsh counts array elements from 1, so words[2,CURRENT-1] skips the program name and stops before
// the current word. The (f) flag splits at line breaks only, keeping a kind with spaces as one
// candidate. The call at the end makes the first completion work, when zsh loads the file as the
// body of the function.
constexpr const char* kZshCompletion = R"sh(_orvane_cli() {
  local kind command
  local -a offered
  read -r kind command <<< "$(_orvane_cli_kind "${words[CURRENT]}" "${(@)words[2,CURRENT-1]}")"
  case $kind in
    path) _files ;;
    folder) _files -/ ;;
    options) offered=(${(f)"$(_orvane_cli_options "$command")"}); compadd -a offered ;;
    command|cacheId|buildKind|grantsAction|shell) offered=(${(f)"$(_orvane_cli_words "$kind")"}); compadd -a offered ;;
    *) return 1 ;;
  esac
}

_orvane_cli "$@"
)sh";

// Repeats the walk of _orvane_cli_kind in fish syntax, as fish cannot run that function; a change
// to the rules has to be made in both. For example, after `grants add` operands is 1, so a
// grantsAction kind turns into folder. The -f switch turns off fish's own file names, which is why
// path and folder call its helpers. Candidates are printed unfiltered, since fish matches them
// against the typed word.
constexpr const char* kFishCompletion = R"sh(function _orvane_cli_complete
  set -l words (commandline -opc)
  set -e words[1]
  set -l cur (commandline -ct)
  set -l command; set -l following; set -l want; set -l ended; set -l operands 0
  for word in $words
    if test -n "$want"; set want; continue; end
    if test -z "$ended"; and test "$word" = --; set ended 1; continue; end
    if test -z "$ended"; and string match -qr -- '^-.' $word
      set -l spec (string split ' ' -- (_orvane_cli_option "$command" $word))
      if test (count $spec) -eq 2
        test $spec[1] != none; and set want $spec[1]
        test $spec[2] != none; and set following $spec[2]
      end
      continue
    end
    if test -z "$command"; set command $word; else; set operands (math $operands + 1); end
  end
  set -l kind
  if test -n "$want"; set kind $want
  else if test -z "$ended"; and string match -q -- '-*' $cur; set kind options
  else if test -z "$command"; set kind command
  else if test -n "$following"; set kind $following
  else
    set kind (_orvane_cli_operands $command)
    if test "$kind" = grantsAction; and test $operands -gt 0; set kind folder; end
  end
  switch "$kind"
    case path; __fish_complete_path $cur
    case folder; __fish_complete_directories $cur
    case options; _orvane_cli_options $command
    case command cacheId buildKind grantsAction shell; _orvane_cli_words $kind
  end
end

complete -c orvane-cli -f -a '(_orvane_cli_complete)'
)sh";

}  // namespace

int completionCommand(const Arguments& arguments, std::ostream& out, std::ostream& err) {
  const std::vector<std::string> shells = plainArguments(arguments);
  if (shells.size() != 1) return usageError(err, "completion needs one SHELL: bash, zsh or fish");
  const std::string& name = shells[0];
  // Each script is written with its table functions before the code that calls them. The zsh text
  // must begin with the #compdef line, because zsh looks for it on the first line of a completion
  // file. An unknown shell reaches the last branch with nothing written to out.
  if (name == "bash")
    out << "# bash completion for orvane-cli, made by `orvane-cli completion bash`\n\n"
        << tableFunctions(Shell::bash) << kKindFunction << kBashCompletion;
  else if (name == "zsh")
    out << "#compdef orvane-cli\n# zsh completion for orvane-cli, made by `orvane-cli completion zsh`\n\n"
        << tableFunctions(Shell::zsh) << kKindFunction << kZshCompletion;
  else if (name == "fish")
    out << "# fish completion for orvane-cli, made by `orvane-cli completion fish`\n\n"
        << tableFunctions(Shell::fish) << kFishCompletion;
  else
    return usageError(err, "completion knows bash, zsh and fish");
  return kSuccess;
}

}  // namespace orvane::cli
