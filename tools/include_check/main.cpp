/*
 * Passes the command line to Run, prints its two texts and returns its code.
 */
#include <iostream>
#include <string>
#include <vector>

#include "include_check.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string out, err;
  const int code = tools::include_check::Run(args, &out, &err);
  std::cout << out;
  std::cerr << err;
  return code;
}
