#pragma once
// The two saved lists of a decorate or dress-up scene: the used items and the
// bought cells, each a value of the saved-data store holding record texts.
//
// Used items: "" when empty, else "{\"items\":[" + records joined by "," + "]}".
// Bought cells: "{\"bought_items\":[" + records joined by "," + "]}".
// Values also come from outside (the import of the earlier version, console
// snapshots): a value that is not in this form yields the records that can
// be read from it and one logged warning.

#include <string>
#include <string_view>
#include <vector>

namespace game {

class SavedItemLists {
 public:
  static constexpr std::string_view USED_PREFIX = "{\"items\":[";
  static constexpr std::string_view BOUGHT_PREFIX = "{\"bought_items\":[";
  static constexpr std::string_view SUFFIX = "]}";

  static std::string UsedItemsKey(const std::string& sceneID);
  static std::string PurchasedItemsKey(const std::string& sceneID);

  // The stored values of lists of record texts.
  static std::string UsedItemsValue(const std::vector<std::string>& records);
  static std::string PurchasedItemsValue(const std::vector<std::string>& records);

  // The record texts of a stored value.
  static std::vector<std::string> ReadUsedItems(std::string_view value);
  static std::vector<std::string> ReadPurchasedItems(std::string_view value);

 private:
  static std::string Join(std::string_view prefix, const std::vector<std::string>& records);
  static std::vector<std::string> Read(std::string_view value, std::string_view prefix,
                                       bool purchases);
};

}  // namespace game
