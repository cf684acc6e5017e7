#pragma once
// The cross-app install tracker record: an app of the publisher that promotes
// another (the target) leaves one in the native tools library's shared
// storage; the target reports the first one it finds on its first run.
//
// JSON form, exactly: {"source":"...","referrer":"...","keyword":"...",
// "target":"...","timestamp":123} without white space. `source` is the
// promoting app's bundle id, version code, A/B test id and variant id joined
// by ';'. A plain value; main thread for the creating constructor.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace WimoWORKS {

class InstallTrackerData {
 public:
  static constexpr char DELIMITER = ';';

  InstallTrackerData() = default;
  // A record made now by this app for `target`; absent texts are stored as "".
  InstallTrackerData(const std::optional<std::string>& keyword,
                     const std::optional<std::string>& target,
                     const std::optional<std::string>& referrer);

  int64_t Timestamp() const { return timestamp; }
  const std::string& Keyword() const { return keyword; }
  const std::string& Target() const { return target; }
  const std::string& Referrer() const { return referrer; }
  const std::string& Source() const { return source; }
  std::string SourceBundleId() const { return SourcePart(0); }
  int32_t SourceVersion() const { return SourceNumber(1); }
  int32_t SourceABTestId() const { return SourceNumber(2); }
  int32_t SourceABTestVariantId() const { return SourceNumber(3); }

  std::string ToJson() const;

  // One record from a JSON object: members by name, missing ones keep the
  // defaults, others ignored. Empty (with the reason) when the text is not an
  // object or a member has the wrong type.
  static std::optional<InstallTrackerData> FromJson(const std::string& json,
                                                    std::string* error = nullptr);
  // A list from a JSON array of records. A record that does not read is
  // logged and skipped (other apps write them); a text that is not a JSON
  // array gives empty, with the reason.
  static std::optional<std::vector<InstallTrackerData>> ListFromJson(const std::string& json,
                                                                     std::string* error = nullptr);

  // For readers and tests that build a record from its stored fields.
  static InstallTrackerData FromFields(std::string source, std::string referrer,
                                       std::string keyword, std::string target, int64_t timestamp);

 private:
  // Part `index` of `source` split at every ';' (empty parts kept), or "".
  std::string SourcePart(int index) const;
  // That part as a decimal int32 (white space and a sign allowed), else 0.
  int32_t SourceNumber(int index) const;

  std::string source;
  std::string referrer;
  std::string keyword;
  std::string target;
  int64_t timestamp = 0;
};

}  // namespace WimoWORKS
