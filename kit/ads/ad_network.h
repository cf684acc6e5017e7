#pragma once
// Attribution identifiers of one ad network; fields named as the document's keys.

#include <string>
#include <vector>

struct AdNetwork {
  std::string name;
  std::vector<std::string> skadnetworks_ids;
};
