#pragma once
// A texture whose pixels the CPU reads and writes.
//
// A new texture is transparent black (0, 0, 0, 0). Pixel writes show at once
// in renders; `Apply` marks the end of a batch of writes (kept for callers
// written against engines that upload on Apply). Coordinates count from the
// bottom-left pixel. The shared white texture refuses every change.

#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

class Texture2D : public Texture {
 public:
  Texture2D(int width, int height);
  static std::shared_ptr<Texture2D> Create(int width, int height);
  // A 4x4 opaque white texture shared by every caller; it cannot be changed.
  static const std::shared_ptr<Texture2D>& whiteTexture();

  bool isReadOnly() const { return read_only_; }

  Color32 GetPixel32(int x, int y) const;  // clamped to the edges
  Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
  // Bilinear sample at normalised (u, v), texel centres at (i + 0.5) / width.
  Color GetPixelBilinear(float u, float v) const;
  std::vector<Color32> GetPixels32() const { return pixels_; }
  std::vector<Color> GetPixels() const;

  // Writers return false (and log) on the read-only white texture or on a
  // size mismatch. SetPixel ignores coordinates outside the texture.
  bool SetPixel32(int x, int y, Color32 c);
  bool SetPixel(int x, int y, Color c) { return SetPixel32(x, y, Color32::From(c)); }
  bool SetPixels32(const std::vector<Color32>& pixels);
  bool SetPixels(const std::vector<Color>& pixels);
  // Writes a block of w by h pixels at (x, y).
  bool SetPixels32(int x, int y, int w, int h, const Color32* pixels);
  // Fills every pixel.
  bool Fill(Color32 c);
  void Apply() { MarkChanged(); }

  // Changes the size; the content becomes transparent black.
  bool Reinitialize(int width, int height);
  bool Resize(int width, int height) { return Reinitialize(width, height); }

  // Copies the rectangle `source` (pixels, bottom-left origin) of the active
  // render target (RenderTexture::active, or the screen when none) into this
  // texture at (dest_x, dest_y). Parts outside either surface are skipped with
  // a warning.
  bool ReadPixels(const Rect& source, int dest_x, int dest_y);

  // PNG with alpha. LoadImage keeps the texture unchanged and returns false
  // (with a logged error) when the bytes are not a readable PNG.
  std::string EncodeToPNG() const;
  bool LoadImage(const std::string& png_bytes);

 private:
  bool CheckWritable(const char* what) const;
  bool read_only_ = false;
};

}  // namespace engine
