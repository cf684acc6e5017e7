/*
 * Gives access to a texture's pixels one by one, in blocks or as a whole, and converts them to and
 * from PNG. Writers first ask CheckWritable, then check their input where there is any to check,
 * and only then touch the pixels. They finish with MarkChanged, or with Reallocate in
 * Reinitialize, so that results cached for the old content are not reused.
 */
#include "engine/render/texture2d.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/application.h"
#include "engine/render/graphics.h"
#include "engine/render/pixel_ops.h"
#include "engine/render/png_codec.h"
#include "engine/render/render_texture.h"

namespace engine {

Texture2D::Texture2D(int width, int height) : Texture(width, height) {}

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height) {
  return std::make_shared<Texture2D>(width, height);
}

const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
  static const std::shared_ptr<Texture2D> white = [] {
    auto t = std::make_shared<Texture2D>(4, 4);
    std::fill(t->pixels_.begin(), t->pixels_.end(), Color32{255, 255, 255, 255});
    t->SetName("White");
    // Set last, once the texture is filled and named. From then on the writing methods refuse this
    // shared object, so one user cannot change it for the others.
    t->read_only_ = true;
    return t;
  }();
  return white;
}

bool Texture2D::CheckWritable(const char* what) const {
  if (!read_only_) return true;
  Debug::LogError(std::string("Texture2D.") + what + ": texture '" + name() + "' is read-only");
  return false;
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  // Coordinates outside read the nearest edge texel: with a width of 8, x = -3 reads column 0 and
  // x = 8 reads column 7.
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
  pixel::Sampler s;
  s.Bind(this);
  // Subtracting a half puts texel centres on whole numbers: with a width of 4, the centre of
  // column 0 is u = 0.125, and 0.125 * 4 - 0.5 = 0.
  return s.SampleBilinear(u * width_ - 0.5f, v * height_ - 0.5f).ToColor();
}

std::vector<Color> Texture2D::GetPixels() const {
  std::vector<Color> out(pixels_.size());
  for (size_t i = 0; i < pixels_.size(); ++i) out[i] = pixels_[i].ToColor();
  return out;
}

bool Texture2D::SetPixel32(int x, int y, Color32 c) {
  if (!CheckWritable("SetPixel")) return false;
  // A position outside is ignored and still counts as success; false is kept for a read-only
  // texture.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return true;
  pixels_[static_cast<size_t>(y) * width_ + x] = c;
  MarkChanged();
  return true;
}

bool Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
  if (!CheckWritable("SetPixels32")) return false;
  // The count must match exactly, since this call never resizes the texture.
  if (pixels.size() != pixels_.size()) {
    Debug::LogError("Texture2D.SetPixels32: " + std::to_string(pixels.size()) +
                    " pixels given for a texture of " + std::to_string(pixels_.size()));
    return false;
  }
  pixels_ = pixels;
  MarkChanged();
  return true;
}

bool Texture2D::SetPixels(const std::vector<Color>& pixels) {
  if (!CheckWritable("SetPixels")) return false;
  if (pixels.size() != pixels_.size()) {
    Debug::LogError("Texture2D.SetPixels: " + std::to_string(pixels.size()) +
                    " pixels given for a texture of " + std::to_string(pixels_.size()));
    return false;
  }
  for (size_t i = 0; i < pixels.size(); ++i) pixels_[i] = Color32::From(pixels[i]);
  MarkChanged();
  return true;
}

bool Texture2D::SetPixels32(int x, int y, int w, int h, const Color32* pixels) {
  if (!CheckWritable("SetPixels32")) return false;
  // A block that sticks out is refused whole, not clipped as in ReadPixels.
  if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_) {
    Debug::LogError("Texture2D.SetPixels32: block outside the texture");
    return false;
  }
  // The source rows are packed w texels apart but the texture's are width_ apart, so each row is
  // copied on its own.
  for (int row = 0; row < h; ++row)
    std::memcpy(Row(y + row) + x, pixels + static_cast<size_t>(row) * w, sizeof(Color32) * w);
  MarkChanged();
  return true;
}

bool Texture2D::Fill(Color32 c) {
  if (!CheckWritable("Fill")) return false;
  std::fill(pixels_.begin(), pixels_.end(), c);
  MarkChanged();
  return true;
}

bool Texture2D::Reinitialize(int width, int height) {
  if (!CheckWritable("Reinitialize")) return false;
  Reallocate(width, height);
  return true;
}

bool Texture2D::ReadPixels(const Rect& source, int dest_x, int dest_y) {
  if (!CheckWritable("ReadPixels")) return false;
  const Texture& src = RenderTexture::active() ? *RenderTexture::active() : Graphics::screen();
  int sx = static_cast<int>(std::lround(source.x)), sy = static_cast<int>(std::lround(source.y));
  int w = static_cast<int>(std::lround(source.width));
  int h = static_cast<int>(std::lround(source.height));
  int dx = dest_x, dy = dest_y;
  // Clip against the source, then the destination.
  auto clip = [](int& s, int& d, int& n, int limit) {
    // Cutting the low side moves both starts by the same amount, so the remaining texels keep
    // their places: s = -3, d = 5, n = 10 becomes s = 0, d = 8, n = 7.
    if (s < 0) {
      d -= s;
      n += s;
      s = 0;
    }
    if (s + n > limit) n = limit - s;
  };
  int ow = w, oh = h;
  clip(sx, dx, w, src.width());
  clip(sy, dy, h, src.height());
  // Now the roles are swapped: a negative destination start moves the source start forward. This
  // cannot push the source range past its limit again, because its end stays where it was or moves
  // back.
  clip(dx, sx, w, width_);
  clip(dy, sy, h, height_);
  if (w != ow || h != oh)
    Debug::LogWarning(
        "Texture2D.ReadPixels: rectangle reaches outside the render target or texture");
  // A rectangle wholly outside leaves a size of zero or below, which must not reach memcpy. One
  // that is only partly cut is still copied and returns true, after the warning.
  if (w <= 0 || h <= 0) return false;
  for (int row = 0; row < h; ++row)
    std::memcpy(Row(dy + row) + dx, src.Row(sy + row) + sx, sizeof(Color32) * w);
  MarkChanged();
  return true;
}

std::string Texture2D::EncodeToPNG() const {
  std::string err;
  std::string out = PngCodec::Encode(width_, height_, pixels_.data(), &err);
  // An empty string is the sign of failure, and the caller gets it too.
  if (out.empty()) Debug::LogError("Texture2D.EncodeToPNG: " + err);
  return out;
}

bool Texture2D::LoadImage(const std::string& png_bytes) {
  if (!CheckWritable("LoadImage")) return false;
  DecodedImage img = PngCodec::Decode(png_bytes);
  // The image is decoded into a separate object, so a failure leaves the old size and pixels in
  // place.
  if (!img.ok) {
    Debug::LogError("Texture2D.LoadImage: " + img.error);
    return false;
  }
  width_ = img.width;
  height_ = img.height;
  pixels_ = std::move(img.pixels);
  MarkChanged();
  return true;
}

}  // namespace engine
