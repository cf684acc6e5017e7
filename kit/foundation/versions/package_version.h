#pragma once
// The version record of one package or partner library, as the developer
// console lists it.

#include <chrono>
#include <optional>
#include <string>

namespace WimoWORKS {

class PackageVersion {
 public:
  using Date = std::chrono::year_month_day;

  PackageVersion(std::string _name, std::string _version, std::optional<Date> _date = std::nullopt)
      : name(std::move(_name)), version(std::move(_version)), date(_date) {}

  // name + ": " + version + " " + the formatted date (so a record without a
  // date ends in one blank).
  std::string ToString() const;
  // "December 01, 2025" (English month names whatever the device culture);
  // empty without a date.
  std::string GetFormattedDate() const;
  // A display form of the name: "WimoWorksBasePackage" -> "Wimo Works Base  Package".
  std::string GetFormattedName() const;

  std::string name;
  std::string version;
  std::optional<Date> date;
};

}  // namespace WimoWORKS
