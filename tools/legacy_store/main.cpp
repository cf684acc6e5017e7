// Writes the earlier version's "Local Store" fixture tree under a folder, for
// the demo's --legacy-root.
// usage: legacy_store DIR

#include <cstdio>
#include <string>

#include "tools/legacy_store/legacy_store.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: legacy_store DIR\n");
    return 2;
  }
  std::string error;
  if (!legacy_store::Write(argv[1], &error)) {
    std::fprintf(stderr, "legacy_store: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
