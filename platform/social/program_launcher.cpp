// Starting the desktop's programs (the URL opener) without a shell.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include <thread>

#include "platform/social/web_share_service.h"

// Starts a program directly from an argument list, and searches PATH for the link opener without
// running it.
extern char** environ;

bool TSLaunchProgram(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return false;
  std::vector<char*> argv;
  argv.reserve(arguments.size() + 1);
  // These pointers borrow the strings of `arguments`, which outlive the spawn call; the list must
  // end in a null pointer.
  for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
  // Reap the opener when it exits so no zombie is left behind.
  std::thread([pid] {
    int status = 0;
    // Waiting blocks until the program ends, hence the thread of its own.
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

bool TSCanOpenLinks() {
  const char* path = std::getenv("PATH");
  if (!path) return false;
  const std::string folders = path;
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    // An empty PATH entry means the current folder: "/bin:" yields "/bin", then ".".
    const std::string folder = end > start ? folders.substr(start, end - start) : ".";
    if (access((folder + "/xdg-open").c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}
