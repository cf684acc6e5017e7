// Parsing the earlier Flash version's ".sol" file at the first start, before
// the first scene is revealed: 5,000 entries (about 150 KB) with their log
// lines going to a handler that drops them (target: under 20 ms).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "engine/core/application.h"
#include "game/legacy_import/shared_object_parser.h"

namespace {

void Byte(std::string& out, unsigned v) {
  out += static_cast<char>(v & 0xFF);
}

// An AMF3 29-bit integer of 0 to 2^21 - 1 (at most three bytes).
void U29(std::string& out, uint32_t v) {
  if (v >= 0x4000) Byte(out, 0x80 | (v >> 14));
  if (v >= 0x80) Byte(out, 0x80 | ((v >> 7) & 0x7F));
  Byte(out, v & 0x7F);
}

void Inline(std::string& out, const std::string& s, bool key) {
  if (key)
    Byte(out, static_cast<unsigned>(s.size() << 1 | 1));
  else
    U29(out, static_cast<uint32_t>(s.size() << 1 | 1));
  out += s;
}

// Entries cycling through an integer, a double, an inline string and a
// string reference, under inline keys such as "_Scene_id_12_item_7".
std::string MakeSol(int entries) {
  std::string body = "TCSO";
  body += std::string("\x00\x04\x00\x00\x00\x00", 6);
  const std::string name = "com.wimo.demo";
  Byte(body, 0);
  Byte(body, static_cast<unsigned>(name.size()));
  body += name;
  body += std::string("\x00\x00\x00\x03", 4);
  for (int i = 0; i < entries; ++i) {
    std::string key = "_Scene_id_";
    key += std::to_string(i % 97);
    key += "_item_";
    key += std::to_string(i);
    Inline(body, key, true);
    switch (i % 4) {
      case 0:
        Byte(body, 4);
        U29(body, static_cast<uint32_t>(i * 37));
        break;
      case 1:
        Byte(body, 5);
        body += std::string("\x40\x29\x00\x00\x00\x00\x00\x00", 8);
        break;
      case 2:
        Byte(body, 6);
        Inline(body, std::string("value_").append(std::to_string(i)), false);
        break;
      default:
        Byte(body, 6);
        U29(body, static_cast<uint32_t>(i / 2) << 1);  // an earlier string
        break;
    }
    Byte(body, 0);
  }
  std::string file;
  Byte(file, 0);
  Byte(file, 0xBF);
  const uint32_t s = static_cast<uint32_t>(body.size());
  for (int shift = 24; shift >= 0; shift -= 8) Byte(file, s >> shift);
  return file + body;
}

void BM_ParseSol5000Entries(benchmark::State& state) {
  const std::string file = MakeSol(5000);
  engine::Subscription sink = engine::Application::logMessageReceived.Subscribe(
      [](const std::string&, const std::string&, engine::LogType) {});
  size_t values = 0;
  for (auto _ : state) {
    game::SharedObject so = game::SharedObjectParser::ParseData(file);
    values = so.values.size();
    benchmark::DoNotOptimize(so);
  }
  state.counters["values"] = static_cast<double>(values);
  state.counters["kb"] = static_cast<double>(file.size()) / 1024;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ParseSol5000Entries)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
