#pragma once
// Reads every value of a JSON document with simdjson's On-Demand API (and
// its DOM), the cost a reader built on it cannot go below: the baseline the
// current readers are measured against.

#include <simdjson.h>

#include <cstdint>
#include <string>

namespace bench_json {

// Visits every value; returns how many there were, or -1 on a parse error.
inline int64_t Walk(simdjson::ondemand::value v) {
  using simdjson::ondemand::json_type;
  json_type t;
  if (v.type().get(t)) return -1;
  switch (t) {
    case json_type::object: {
      int64_t n = 1;
      simdjson::ondemand::object o;
      if (v.get_object().get(o)) return -1;
      for (auto field : o) {
        std::string_view key;
        if (field.unescaped_key().get(key)) return -1;
        int64_t k = Walk(field.value());
        if (k < 0) return -1;
        n += k;
      }
      return n;
    }
    case json_type::array: {
      int64_t n = 1;
      simdjson::ondemand::array a;
      if (v.get_array().get(a)) return -1;
      for (auto e : a) {
        simdjson::ondemand::value ev;
        if (e.get(ev)) return -1;
        int64_t k = Walk(ev);
        if (k < 0) return -1;
        n += k;
      }
      return n;
    }
    case json_type::string: {
      std::string_view s;
      return v.get_string().get(s) ? -1 : 1;
    }
    case json_type::number: {
      double d;
      return v.get_double().get(d) ? -1 : 1;
    }
    case json_type::boolean: {
      bool b;
      return v.get_bool().get(b) ? -1 : 1;
    }
    case json_type::null:
      return v.is_null() ? 1 : -1;
  }
  return -1;
}

// The whole document through On-Demand; `padded` must outlive the call.
inline int64_t WalkDocument(simdjson::ondemand::parser& parser,
                            const simdjson::padded_string& padded) {
  simdjson::ondemand::document doc;
  if (parser.iterate(padded).get(doc)) return -1;
  simdjson::ondemand::value root;
  if (doc.get_value().get(root)) return -1;
  return Walk(root);
}

}  // namespace bench_json
