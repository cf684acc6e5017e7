/*
 * Converts between lists of record texts and the single string stored for a scene. Writing joins
 * the records between a fixed prefix and suffix without checking them. Reading takes the same
 * frame off and cuts the body at record borders by plain text search, keeping the pieces that
 * parse as records. A value without that frame goes through the JSON parser instead, and its
 * records are written again in compact form, so both ways return texts that can be joined again.
 */
#include "game/activities/saved_item_lists.h"

#include "engine/core/application.h"
#include "engine/core/json_reader.h"
#include "game/activities/template45_item.h"

namespace game {

namespace {

// The parsed record is thrown away; what counts is whether the text can be parsed as the kind that
// `purchases` selects.
bool IsRecord(std::string_view text, bool purchases) {
  if (purchases) {
    Template45Purchase p;
    return Template45Purchase::FromText(text, p);
  }
  Template45Item r;
  return Template45Item::FromText(text, r);
}

// The records of a JSON object whose array `key` holds record objects, each
// written again in the compact form.
void ReadLoose(std::string_view value, std::string_view key, bool purchases,
               std::vector<std::string>& out) {
  engine::json::Document doc;
  if (!doc.Parse(value) || !doc.root().is_object()) return;
  const engine::json::Value list = doc.root().find(key);
  if (!list.is_array()) return;
  for (engine::json::Value e : list.elements()) {
    // The element is turned back into text because the record parsers take text; elements that
    // fail are left out.
    const std::string text = e.Dump();
    if (purchases) {
      Template45Purchase p;
      if (Template45Purchase::FromText(text, p)) out.push_back(p.ToText());
    } else {
      Template45Item r;
      if (Template45Item::FromText(text, r)) out.push_back(r.ToText());
    }
  }
}

}  // namespace

std::string SavedItemLists::UsedItemsKey(const std::string& sceneID) {
  std::string key = "_Scene_id_";
  key += sceneID;
  key += "_Used_Items";
  return key;
}

std::string SavedItemLists::PurchasedItemsKey(const std::string& sceneID) {
  std::string key = "_Scene_id_";
  key += sceneID;
  key += "_Purchased_Items";
  return key;
}

std::string SavedItemLists::Join(std::string_view prefix, const std::vector<std::string>& records) {
  std::size_t n = prefix.size() + SUFFIX.size();
  // Counts one comma per record, one more than is written, so the string does not have to grow
  // while it is filled.
  for (const std::string& r : records) n += r.size() + 1;
  std::string out;
  out.reserve(n);
  out += prefix;
  for (std::size_t i = 0; i < records.size(); ++i) {
    if (i) out += ',';
    out += records[i];
  }
  out += SUFFIX;
  return out;
}

std::string SavedItemLists::UsedItemsValue(const std::vector<std::string>& records) {
  if (records.empty()) return {};
  return Join(USED_PREFIX, records);
}

std::string SavedItemLists::PurchasedItemsValue(const std::vector<std::string>& records) {
  return Join(BOUGHT_PREFIX, records);
}

std::vector<std::string> SavedItemLists::ReadUsedItems(std::string_view value) {
  return Read(value, USED_PREFIX, false);
}

std::vector<std::string> SavedItemLists::ReadPurchasedItems(std::string_view value) {
  return Read(value, BOUGHT_PREFIX, true);
}

std::vector<std::string> SavedItemLists::Read(std::string_view value, std::string_view prefix,
                                              bool purchases) {
  std::vector<std::string> out;
  if (value.empty()) return out;
  const char* what = purchases ? "bought items" : "used items";
  // The size test comes first: it keeps the suffix position from going below zero and stops prefix
  // and suffix from sharing characters. For used items the shortest framed value is 10 + 2 = 12
  // characters.
  const bool framed = value.size() >= prefix.size() + SUFFIX.size() &&
                      value.substr(0, prefix.size()) == prefix &&
                      value.substr(value.size() - SUFFIX.size()) == SUFFIX;
  if (!framed) {
    ReadLoose(value, purchases ? "bought_items" : "items", purchases, out);
    std::string m = "Saved ";
    m += what;
    m += " list is not in its stored form; ";
    m += std::to_string(out.size());
    m += " record(s) read";
    engine::Debug::LogWarning(m);
    return out;
  }
  std::string_view body = value.substr(prefix.size(), value.size() - prefix.size() - SUFFIX.size());
  bool dropped = false;
  std::size_t start = 0;
  // The test includes the end position, so an empty body or one ending in a comma still gives a
  // last, empty piece.
  while (start <= body.size()) {
    std::size_t end = body.find("},", start);
    std::string_view piece =
        body.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::string text(piece);
    // The search cuts before the closing brace, so it is put back here. In "{a},{b}" the cut is at
    // 2, giving "{a" and then "{a}"; the next piece starts at 4 and is already "{b}". This relies
    // on record texts having no "}," inside them.
    if (text.empty() || text.back() != '}') text += '}';
    // An empty list of used items leaves one lone "}".
    if (!(text == "}" && (!purchases || body.empty()))) {
      if (IsRecord(text, purchases))
        out.push_back(std::move(text));
      else
        dropped = true;
    }
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  if (dropped) {
    std::string m = "Saved ";
    m += what;
    m += " list holds pieces that are not records; ";
    m += std::to_string(out.size());
    m += " record(s) read";
    engine::Debug::LogWarning(m);
  }
  return out;
}

}  // namespace game
