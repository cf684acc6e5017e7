#include "tools/legacy_store/legacy_store.h"

#include <vector>

#include "engine/core/file_util.h"
#include "engine/core/math.h"
#include "engine/render/png_codec.h"

namespace legacy_store {

namespace {

constexpr Piece X(const char* hex) {
  return {hex, {}};
}
constexpr Piece T(std::string_view text) {
  return {nullptr, text};
}

// Big-endian throughout. Header: u16, u32 S, u32, u16, u32, u16 name length,
// the name, u32 AMF version; then entries of a key header (odd: an inline
// key of h >> 1 bytes; even: string h >> 1 of the file's table), a marker,
// the value and a trailing byte. Strings are numbered in the order they
// appear inline, keys and values alike.

// Offsets of composed image 12 (the earlier version's pixels, y down), the
// coins, a true value and an empty bought list (neither imported), a
// double, and a value that refers to an earlier string.
const Piece kGlobalSol[] = {
    X("00 BF"),        // header word (ignored)
    X("00 00 00 DB"),  // data size S = 219: the file ends at S + 6
    X("54 43 53 4F"),  // signature "TCSO" (ignored)
    X("00 04"),        // (ignored)
    X("00 00 00 00"),  // (ignored)
    X("00 06"),        // name length 6
    T("global"),
    X("00 00 00 03"),  // AMF version 3
    X("0B"),           // key: inline, 5 bytes
    T("coins"),
    X("04 64"),  // marker 4: integer 100
    X("00"),     // trailing byte
    X("29"),     // key: inline, 20 bytes
    T("resource_12_offset_x"),
    X("04 28"),  // marker 4: integer 40
    X("00"),     // trailing byte
    X("29"),     // key: inline, 20 bytes
    T("resource_12_offset_y"),
    X("06 05"),  // marker 6: inline string, 2 bytes
    T("40"),
    X("00"),  // trailing byte
    X("1B"),  // key: inline, 13 bytes
    T("sound_enabled"),
    X("03"),  // marker 3: true
    X("00"),  // trailing byte
    X("45"),  // key: inline, 34 bytes
    T("_Scene_id_Decorate_Purchased_Items"),
    X("06 27"),  // marker 6: inline string, 19 bytes
    T("{\"bought_items\":[]}"),
    X("00"),  // trailing byte
    X("2B"),  // key: inline, 21 bytes
    T("total_play_time_flash"),
    X("05 40 29 00 00 00 00 00 00"),  // marker 5: double 12.5
    X("00"),                          // trailing byte
    X("17"),                          // key: inline, 11 bytes
    T("player_name"),
    X("06 07"),  // marker 6: inline string, 3 bytes
    T("Mia"),
    X("00"),  // trailing byte
    X("17"),  // key: inline, 11 bytes
    T("friend_name"),
    X("06 12"),  // marker 6: string 9 of the table ("Mia")
    X("00"),     // trailing byte
};

// Read after global.sol: its coins win, the second value of the same
// key last.
const Piece kAppSol[] = {
    X("00 BF"),        // header word (ignored)
    X("00 00 00 BD"),  // data size S = 189: the file ends at S + 6
    X("54 43 53 4F"),  // signature "TCSO" (ignored)
    X("00 04"),        // (ignored)
    X("00 00 00 00"),  // (ignored)
    X("00 0D"),        // name length 13
    T("com.wimo.demo"),
    X("00 00 00 03"),  // AMF version 3
    X("0B"),           // key: inline, 5 bytes
    T("coins"),
    X("04 81 7A"),  // marker 4: integer 250
    X("00"),        // trailing byte
    X("3B"),        // key: inline, 29 bytes
    T("_Scene_id_Decorate_Used_Items"),
    X("06 81 25"),  // marker 6: inline string, 82 bytes
    T("{\"items\":[{\"category\":0,\"pos_x\":-1.5,\"pos_y\":0.5,\"item_index\":1,\"depth_index\":0}"
      "]}"),
    X("00"),        // trailing byte
    X("00"),        // key: string 0 of the table ("coins")
    X("04 82 2C"),  // marker 4: integer 300
    X("00"),        // trailing byte
    X("1B"),        // key: inline, 13 bytes
    T("music_enabled"),
    X("02"),  // marker 2: false
    X("00"),  // trailing byte
    X("11"),  // key: inline, 8 bytes
    T("settings"),
    X("0A"),        // marker 10: not supported, the file stops here
    X("0B 01 00"),  // never read
};

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool WriteFile(const std::string& path, const std::string& data, std::string* error) {
  engine::files::CreateDirectories(engine::files::ParentPath(path));
  std::string why;
  if (engine::files::WriteFileAtomic(path, data, &why)) return true;
  if (error) *error = path + ": " + why;
  return false;
}

}  // namespace

std::string Bytes(const Piece* pieces, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; ++i) {
    if (!pieces[i].hex) {
      out += pieces[i].text;
      continue;
    }
    int high = -1;
    for (const char* c = pieces[i].hex; *c; ++c) {
      int v = Hex(*c);
      if (v < 0) continue;
      if (high < 0) {
        high = v;
      } else {
        out += static_cast<char>(high << 4 | v);
        high = -1;
      }
    }
  }
  return out;
}

std::string GlobalSol() {
  return Bytes(kGlobalSol, std::size(kGlobalSol));
}
std::string AppSol() {
  return Bytes(kAppSol, std::size(kAppSol));
}

std::string SolidPng(int w, int h, unsigned rgb) {
  engine::Color32 c{static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8),
                    static_cast<uint8_t>(rgb), 255};
  std::vector<engine::Color32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), c);
  return engine::PngCodec::Encode(w, h, pixels.data());
}

std::string LocalStore(const std::string& root) {
  std::string b = kBundle;
  std::string path = root;
  path += "/data/user/0/";
  path += b;
  path += "/";
  path += b;
  path += "/Local Store/";
  return path;
}

bool Write(const std::string& root, std::string* error) {
  const std::string store = LocalStore(root);
  std::string photos = store;
  photos += "Game_";
  photos += std::to_string(kGameId);
  photos += "/Template";
  photos += kPhotoScene;
  photos += "/";
  std::string smart = store;
  smart += "content/SmartObj/smartObj_";
  smart += std::to_string(kSmartId);
  smart += ".png";
  return WriteFile(store + "#SharedObjects/global.sol", GlobalSol(), error) &&
         WriteFile(store + "#SharedObjects/#com/wimo/demo.sol", AppSol(), error) &&
         WriteFile(smart, SolidPng(200, 160, kSmartColour), error) &&
         WriteFile(photos + "photo_1.png", SolidPng(64, 48, kPhotoColours[0]), error) &&
         WriteFile(photos + "photo_2.png", SolidPng(64, 48, kPhotoColours[1]), error);
}

}  // namespace legacy_store
