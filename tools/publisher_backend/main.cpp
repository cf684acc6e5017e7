// publisher_backend: serves the publisher's routes on 127.0.0.1 until
// interrupted. Point the game at it with --local-backend URL. By default it
// serves the demo game's configuration ("com.wimo.demo.android.json").

#include <signal.h>

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "publisher_backend.h"

namespace {
// WIMO_BACKEND_CONFIGS has to expand to a string literal, because the compiler joins it to the
// literals around it. puts adds the final newline, so the text ends without one.
void PrintHelp() {
  std::puts(
      "usage: publisher_backend [--root DIR] [--port N] [--record FILE]\n"
      "                         [--config-mode MODE] [--post-mode MODE]\n"
      "  --root DIR     folder of the configuration files served under /app_config/\n"
      "                 (default: the demo game's, " WIMO_BACKEND_CONFIGS
      ")\n"
      "  --port N       port on 127.0.0.1 (default: a free one, printed at start)\n"
      "  --record FILE  append every POST and analytics configuration request\n"
      "                 as one JSON line to FILE\n"
      "  --config-mode MODE, --post-mode MODE\n"
      "                 how the analytics configuration and the POSTs are answered:\n"
      "                 ok (default), error (500), drop (connection cut), never\n"
      "routes: GET /app_config/FILE, /app_config_fallback/FILE, /api/v1/config,\n"
      "        /recorded/posts (the POSTs so far), /backend/mode?config=MODE&posts=MODE;\n"
      "        POST to any other path is recorded");
}
}  // namespace

int main(int argc, char** argv) {
  std::string root = WIMO_BACKEND_CONFIGS, record;
  int port = 0;
  tools::PublisherBackend::Mode config_mode = tools::PublisherBackend::Mode::Ok;
  tools::PublisherBackend::Mode post_mode = tools::PublisherBackend::Mode::Ok;
  // Options that take a value advance i themselves with ++i. When such an option comes last it has
  // no value, matches none of the branches and is reported as a bad option.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    bool has_value = i + 1 < argc;
    if (a == "--help" || a == "-h") {
      PrintHelp();
      return 0;
    } else if (a == "--root" && has_value) {
      root = argv[++i];
    } else if (a == "--record" && has_value) {
      record = argv[++i];
    } else if ((a == "--config-mode" || a == "--post-mode") && has_value) {
      // a still names the option after ++i has moved on to its value, so it selects which of the
      // two modes is written.
      if (!tools::PublisherBackend::ParseMode(argv[++i],
                                              a == "--config-mode" ? &config_mode : &post_mode)) {
        std::fprintf(stderr, "publisher_backend: %s takes ok, error, drop or never\n", a.c_str());
        return 2;
      }
    } else if (a == "--port" && has_value) {
      const char* v = argv[++i];
      auto r = std::from_chars(v, v + std::strlen(v), port);
      // from_chars stops at the first character it cannot use, so "80x" parses as 80 and is
      // refused because r.ptr is not at the end. "99999" parses fully but fails the range check,
      // and an empty value or "+80" sets r.ec.
      if (r.ec != std::errc() || *r.ptr != '\0' || port < 0 || port > 65535) {
        std::fprintf(stderr, "publisher_backend: --port takes a port number\n");
        return 2;
      }
    } else {
      std::fprintf(stderr, "publisher_backend: bad option %s (see --help)\n", a.c_str());
      return 2;
    }
  }
  if (root.empty()) {
    std::fprintf(stderr, "publisher_backend: --root needs a folder\n");
    return 2;
  }
  // Block the stop signals before the server threads start, then wait for one.
  sigset_t stop;
  sigemptyset(&stop);
  sigaddset(&stop, SIGINT);
  sigaddset(&stop, SIGTERM);
  // New threads inherit the signal mask of the thread that creates them, so this has to run before
  // backend is constructed. With a stop signal left unblocked in a thread, its default action
  // would end the process before sigwait could return.
  pthread_sigmask(SIG_BLOCK, &stop, nullptr);

  tools::PublisherBackend backend(root, port, record);
  backend.SetConfigMode(config_mode);
  backend.SetPostMode(post_mode);
  // Exit code 1 is kept for a failure to listen; bad arguments give 2.
  if (!backend.running()) {
    std::fprintf(stderr, "publisher_backend: cannot listen on 127.0.0.1:%d\n", port);
    return 1;
  }
  std::printf("publisher_backend: serving %s on %s\n", root.c_str(), backend.base().c_str());
  // Into a pipe or file stdout is fully buffered, and the process now sleeps in sigwait. Without
  // the flush a script waiting for the address would not see it.
  std::fflush(stdout);
  int sig = 0;
  sigwait(&stop, &sig);
  backend.server().Stop();
  return 0;
}
