// Serves the files of a folder over HTTP on 127.0.0.1, on a free port that
// it prints first, until it is killed. Used by the end-to-end tests, which
// must not reach any other address.
#include <httplib.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: zp-serve-folder FOLDER\n");
    return 2;
  }
  httplib::Server server;
  if (!server.set_mount_point("/", argv[1])) return 2;
  server.set_keep_alive_max_count(1);
  const int port = server.bind_to_any_port("127.0.0.1");
  if (port <= 0) return 1;
  std::printf("%d\n", port);
  std::fflush(stdout);
  return server.listen_after_bind() ? 0 : 1;
}
