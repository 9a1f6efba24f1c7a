/*
 * Starts a program with three pipes in place of its standard streams, feeds its input and gathers
 * both outputs until they close. One poll loop reads the two outputs together, so a child that
 * fills one pipe is not left stuck while the other is read. The input goes in before the loop when
 * there is no prompt, otherwise from inside it; the child is reaped last.
 */
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

extern char** environ;

namespace orvane::test {

ProgramRun runProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& input) {
  return runProgramAnswering(program, arguments, {}, input, {});
}

ProgramRun runProgramAnswering(const std::string& program, const std::vector<std::string>& arguments,
                               const std::string& prompt, const std::string& input,
                               const std::function<void()>& beforeAnswer) {
  int in[2], out[2], err[2];
  // Close-on-exec keeps the child from inheriting the parent's end of its own input pipe, which
  // would hide the end of input from it. The copies made by dup2 stay open.
  if (::pipe2(in, O_CLOEXEC) || ::pipe2(out, O_CLOEXEC) || ::pipe2(err, O_CLOEXEC))
    throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  ::posix_spawn_file_actions_adddup2(&actions, err[1], 2);

  std::vector<std::string> all{program};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // These pointers lead into the strings of `all`, which must not change before the spawn.
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);

  pid_t child;
  int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  if (spawned != 0) throw std::runtime_error("cannot start " + program);

  // The input is small: it is written whole, at once or when the prompt has appeared.
  bool answered = false;
  auto answer = [&] {
    answered = true;
    if (beforeAnswer) beforeAnswer();
    std::size_t written = 0;
    while (written < input.size()) {
      ssize_t n = ::write(in[1], input.data() + written, input.size() - written);
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
    ::close(in[1]);
  };
  if (prompt.empty()) answer();

  ProgramRun run;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* sinks[2] = {&run.out, &run.err};
  int open = 2;
  while (open > 0) {
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
      char buffer[4096];
      ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(n));
        // The whole error text is searched, since a prompt may arrive split over two reads.
        if (!answered && run.err.find(prompt) != std::string::npos) answer();
      } else {
        ::close(fds[i].fd);
        // poll skips a negative descriptor, so the closed stream is not looked at again.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  if (!answered) ::close(in[1]);  // the prompt never came
  int status = 0;
  ::waitpid(child, &status, 0);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace orvane::test
