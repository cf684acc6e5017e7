/*
 * Builds the display texts of a version record: its date, its spaced name and the combined line.
 */
#include "kit/foundation/versions/package_version.h"

#include <cctype>
#include <cstdio>

namespace WimoWORKS {

namespace {
const char* const kMonths[] = {"January",   "February", "March",    "April",
                               "May",       "June",     "July",     "August",
                               "September", "October",  "November", "December"};
}  // namespace

std::string PackageVersion::ToString() const {
  return name + ": " + version + " " + GetFormattedDate();
}

std::string PackageVersion::GetFormattedDate() const {
  // ok() also keeps the month within 1 to 12, so the index below stays inside kMonths.
  if (!date || !date->ok()) return "";
  char text[48];
  std::snprintf(text, sizeof text, "%s %02u, %04d", kMonths[unsigned(date->month()) - 1],
                unsigned(date->day()), int(date->year()));
  return text;
}

std::string PackageVersion::GetFormattedName() const {
  std::string spaced;
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    bool next_lower = i + 1 < name.size() && std::islower(static_cast<unsigned char>(name[i + 1]));
    // Splits only before a capital followed by a lowercase letter, so "SDKCore" becomes "SDK
    // Core".
    if (std::isupper(c) && next_lower) spaced += ' ';
    spaced += name[i];
  }
  const std::string word = "Package";
  // Every "Package" is cut out and one is added at the end: "PackageTools" becomes "Tools Package"
  // after trimming.
  for (size_t at; (at = spaced.find(word)) != std::string::npos;) spaced.erase(at, word.size());
  spaced += " Package";
  size_t first = spaced.find_first_not_of(' ');
  size_t last = spaced.find_last_not_of(' ');
  return first == std::string::npos ? "" : spaced.substr(first, last - first + 1);
}

}  // namespace WimoWORKS
