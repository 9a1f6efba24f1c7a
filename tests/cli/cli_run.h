#pragma once

// Running the built orvane-cli the way a person or a script would.

#include <QJsonDocument>
#include <QJsonObject>
#include <string>
#include <vector>

#include "support/built_programs.h"
#include "support/run_program.h"

namespace orvane::test {

inline ProgramRun cli(const std::vector<std::string>& arguments, const std::string& input = "") {
  return runProgram(orvaneCliProgram(), arguments, input);
}

// The environment that runs a program an hour ahead, so files made by the test have passed
// the 15-minute rule by the time it looks at them. libfaketime is preloaded directly rather
// than through Debian's faketime wrapper: the wrapper keeps a semaphore in /dev/shm named by
// its process number, which a killed wrapper leaves behind, and a later wrapper that draws
// the same number then refuses to start. ($LIB is the loader's own library folder.)
inline std::vector<std::string> anHourAheadEnvironment() {
  return {"LD_PRELOAD=/usr/$LIB/faketime/libfaketime.so.1", "FAKETIME=+1h"};
}

// The arguments for /usr/bin/env that run orvane-cli an hour ahead with `arguments`.
inline std::vector<std::string> anHourAhead(std::vector<std::string> arguments) {
  auto line = anHourAheadEnvironment();
  line.push_back(orvaneCliProgram());
  arguments.insert(arguments.begin(), line.begin(), line.end());
  return arguments;
}
inline ProgramRun cliAnHourAhead(const std::vector<std::string>& arguments, const std::string& input = "") {
  return runProgram("/usr/bin/env", anHourAhead(arguments), input);
}

// The program an hour ahead, started by a shell that first runs `redirections` (say "cd DIR" or
// "exec >/dev/full"): a working folder of the test's choosing, or an output that cannot be written.
inline ProgramRun cliAnHourAheadAfter(const std::string& redirections, const std::vector<std::string>& arguments) {
  std::vector<std::string> line{"-c", redirections + " && exec \"$@\"", "sh", "/usr/bin/env"};
  const auto ahead = anHourAhead(arguments);
  line.insert(line.end(), ahead.begin(), ahead.end());
  return runProgram("/bin/sh", line);
}

inline QJsonObject jsonOf(const ProgramRun& run) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(run.out), &error);
  return error.error == QJsonParseError::NoError ? document.object() : QJsonObject{{"unparsable", true}};
}

inline std::string text(const QJsonValue& value) { return value.toString().toStdString(); }

}  // namespace orvane::test
