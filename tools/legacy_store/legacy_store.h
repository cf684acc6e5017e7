#pragma once
// A "Local Store" tree as the earlier (Flash) version of the game left it on
// an Android device: its two ".sol" files (hand-built bytes), one composed
// image and two photos of one scene. Paths are those of the platform, under
// a root folder (the import's root prefix).

#include <cstddef>
#include <string>
#include <string_view>

namespace legacy_store {

inline constexpr const char* kBundle = "com.wimo.demo";
inline constexpr int kGameId = 0;
// The composed image "smartObj_12.png" and its offset keys (the demo's
// "ColouringShown" picture).
inline constexpr int kSmartId = 12;
// The photos' scene ("Game_0/Templatealbum/", the demo album's id) and the
// scene of the used list.
inline constexpr const char* kPhotoScene = "album";
inline constexpr const char* kDecorateScene = "Decorate";
// Solid colours of the pictures (RGB).
inline constexpr unsigned kSmartColour = 0xFF8800;
inline constexpr unsigned kPhotoColours[2] = {0x33CC99, 0x9933CC};
// What the import stores from the two files.
inline constexpr int kCoins = 300;
inline constexpr const char* kUsedItems =
    "{\"items\":[{\"category\":0,\"pos_x\":-1.5,\"pos_y\":0.5,\"item_index\":1,\"depth_index\":0}]"
    "}";

// A piece of a hand-built file: hex bytes or text.
struct Piece {
  const char* hex;
  std::string_view text;
};
std::string Bytes(const Piece* pieces, size_t count);

// "#SharedObjects/global.sol" and the app's own "#SharedObjects/#com/wimo/demo.sol".
std::string GlobalSol();
std::string AppSol();
// A solid PNG of `w` by `h` pixels.
std::string SolidPng(int w, int h, unsigned rgb);

// The "Local Store" folder under `root`, with a trailing "/".
std::string LocalStore(const std::string& root);
// Writes the tree under `root`; false with `error` when a file cannot be made.
bool Write(const std::string& root, std::string* error);

}  // namespace legacy_store
