#include "demo_art.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace demo_art {
namespace {

using engine::Color;
using engine::Color32;
using engine::Texture2D;

// Coverage of a pixel by a shape given as a signed distance (negative
// inside), with a one-pixel soft edge.
float Coverage(float distance) {
  return std::clamp(0.5f - distance, 0.0f, 1.0f);
}

std::shared_ptr<Texture2D> Draw(int w, int h, const std::function<Color(float x, float y)>& fn) {
  auto t = Texture2D::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) t->SetPixel(x, y, fn(x + 0.5f, y + 0.5f));
  t->Apply();
  return t;
}

Color WithAlpha(Color c, float a) {
  return {c.r, c.g, c.b, c.a * a};
}

float CircleDist(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}
float BoxDist(float x, float y, float cx, float cy, float hw, float hh) {
  float dx = std::fabs(x - cx) - hw, dy = std::fabs(y - cy) - hh;
  return std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f)) + std::min(std::max(dx, dy), 0.0f);
}
// Regular polygon with n corners, the first pointing up.
float PolygonDist(float x, float y, float cx, float cy, float r, int n) {
  float a = std::atan2(x - cx, y - cy), seg = 2 * engine::kPi / n;
  float d = std::hypot(x - cx, y - cy);
  float local = std::fmod(a + engine::kPi * 2 + seg / 2, seg) - seg / 2;
  return d * std::cos(local) - r * std::cos(seg / 2);
}
float StarDist(float x, float y, float cx, float cy, float r) {
  float a = std::atan2(x - cx, y - cy), d = std::hypot(x - cx, y - cy);
  float k = 0.5f + 0.5f * std::cos(5 * a);  // 1 at the points
  return d - r * (0.45f + 0.55f * k);
}

const Color kRed{0.91f, 0.26f, 0.24f, 1}, kYellow{0.98f, 0.8f, 0.2f, 1},
    kGreen{0.3f, 0.75f, 0.35f, 1}, kBlue{0.2f, 0.5f, 0.9f, 1}, kPurple{0.6f, 0.35f, 0.8f, 1},
    kWhite{1, 1, 1, 1}, kInk{0.15f, 0.15f, 0.2f, 1};

}  // namespace

std::vector<Art> DrawAll() {
  std::vector<Art> out;
  const int s = 128;
  const float c = s / 2.0f;
  out.push_back({"circle", Draw(s, s, [&](float x, float y) {
                   return WithAlpha(kRed, Coverage(CircleDist(x, y, c, c, c - 2)));
                 })});
  out.push_back({"square", Draw(s, s, [&](float x, float y) {
                   return WithAlpha(kBlue, Coverage(BoxDist(x, y, c, c, c - 4, c - 4)));
                 })});
  out.push_back({"triangle", Draw(s, s, [&](float x, float y) {
                   return WithAlpha(kGreen, Coverage(PolygonDist(x, y, c, c * 0.85f, c - 4, 3)));
                 })});
  out.push_back({"star", Draw(s, s, [&](float x, float y) {
                   return WithAlpha(kYellow, Coverage(StarDist(x, y, c, c, c - 3)));
                 })});
  out.push_back({"circle_outline", Draw(s, s, [&](float x, float y) {
                   return WithAlpha(kInk, Coverage(std::fabs(CircleDist(x, y, c, c, c - 6)) - 3));
                 })});
  out.push_back({"square_outline", Draw(s, s, [&](float x, float y) {
                   return WithAlpha(kInk,
                                    Coverage(std::fabs(BoxDist(x, y, c, c, c - 8, c - 8)) - 3));
                 })});
  out.push_back({"gradient_horizontal", Draw(256, 64, [&](float x, float) {
                   return Color::Lerp(kBlue, kPurple, x / 256.0f);
                 })});
  out.push_back({"gradient_vertical", Draw(64, 256, [&](float, float y) {
                   return Color::Lerp(kYellow, kRed, y / 256.0f);
                 })});
  out.push_back({"gradient_radial", Draw(s, s, [&](float x, float y) {
                   float d = std::hypot(x - c, y - c) / c;
                   return WithAlpha(Color::Lerp(kWhite, kBlue, d), Coverage(d * c - c + 1));
                 })});
  // A sky-to-grass background for the demo scenes.
  out.push_back({"background", Draw(512, 384, [&](float x, float y) {
                   float hill = 120 + 25 * std::sin(x / 60.0f);
                   if (y < hill)
                     return Color::Lerp(kGreen, Color(0.2f, 0.55f, 0.25f, 1), 1 - y / hill);
                   return Color::Lerp(Color(0.7f, 0.85f, 1, 1), Color(0.35f, 0.6f, 0.95f, 1),
                                      (y - hill) / (384 - hill));
                 })});
  // The logo: three shapes in a row on a rounded plate.
  out.push_back({"logo", Draw(384, 160, [&](float x, float y) {
                   Color px = WithAlpha(kWhite, Coverage(BoxDist(x, y, 192, 80, 176, 64) - 12));
                   auto over = [&](Color top, float cov) {
                     float a = top.a * cov, b = px.a * (1 - a);
                     float na = a + b;
                     if (na <= 0) return;
                     px = {(top.r * a + px.r * b) / na, (top.g * a + px.g * b) / na,
                           (top.b * a + px.b * b) / na, na};
                   };
                   over(kRed, Coverage(CircleDist(x, y, 90, 80, 48)));
                   over(kYellow, Coverage(StarDist(x, y, 192, 80, 54)));
                   over(kBlue, Coverage(BoxDist(x, y, 294, 80, 44, 44)));
                   return px;
                 })});
  // The particle image the particle system loads by default: a soft white disc.
  out.push_back({"default_particle", Draw(32, 32, [&](float x, float y) {
                   float d = std::hypot(x - 16, y - 16) / 16;
                   float a = std::clamp(1 - d, 0.0f, 1.0f);
                   return WithAlpha(kWhite, a * a * (3 - 2 * a));
                 })});
  // The scrolling map's background, 2732 px wide (27.32 units): sky over
  // grass, with a band across the middle whose red grows from 0 at the left
  // edge to 1 at the right, so a pixel of the band tells where the view is.
  out.push_back({"map_bg", Draw(2732, 768, [&](float x, float y) {
                   if (y >= 324 && y < 444) return Color(x / 2732, 0.2f, 0.6f, 1);
                   float hill = 240 + 40 * std::sin(x / 90.0f);
                   if (y < hill)
                     return Color::Lerp(kGreen, Color(0.2f, 0.55f, 0.25f, 1), 1 - y / hill);
                   return Color::Lerp(Color(0.7f, 0.85f, 1, 1), Color(0.35f, 0.6f, 0.95f, 1),
                                      (y - hill) / (768 - hill));
                 })});
  // The second map's 4:3 background (1024 x 768): a purple field in a
  // yellow frame 16 px wide.
  out.push_back({"map2_bg", Draw(1024, 768, [&](float x, float y) {
                   const bool frame = x < 16 || x >= 1008 || y < 16 || y >= 752;
                   return frame ? kYellow : kPurple;
                 })});
  // A map arrow pointing left.
  out.push_back({"arrow", Draw(s, s, [&](float x, float y) {
                   // The triangle turned on its side, its corner to the left.
                   return WithAlpha(kWhite, Coverage(PolygonDist(y, x, c, c * 1.15f, c - 8, 3)));
                 })});
  // A cloud: three overlapping discs.
  out.push_back({"cloud", Draw(256, 128, [&](float x, float y) {
                   float d = std::min({CircleDist(x, y, 80, 56, 48), CircleDist(x, y, 140, 72, 56),
                                       CircleDist(x, y, 196, 52, 40)});
                   return WithAlpha(kWhite, Coverage(d));
                 })});
  // Brush stamps of the reveal layers: a white disc and a white square.
  out.push_back({"stamp_disc", Draw(s, s, [&](float x, float y) {
                   return WithAlpha(kWhite, Coverage(CircleDist(x, y, c, c, c - 1)));
                 })});
  out.push_back({"stamp_square", Draw(s, s, [&](float, float) { return kWhite; })});
  // Paint-to-reveal pictures (sides multiples of 6) and their outlines.
  const int p = 240;
  const float pc = p / 2.0f;
  out.push_back({"sun_picture", Draw(p, p, [&](float x, float y) {
                   float d = CircleDist(x, y, pc, pc, 100);
                   Color fill = Color::Lerp(kYellow, Color(1, 0.55f, 0.1f, 1),
                                            std::clamp((d + 100) / 100, 0.0f, 1.0f));
                   return WithAlpha(fill, Coverage(d));
                 })});
  out.push_back({"sun_outline", Draw(p, p, [&](float x, float y) {
                   return WithAlpha(kInk, Coverage(std::fabs(CircleDist(x, y, pc, pc, 100)) - 3));
                 })});
  auto house = [&](float x, float y) {
    float walls = BoxDist(x, y, pc, 70, 80, 60);
    float roof = PolygonDist(x, p - y, pc, p - 160.0f, 80, 3);  // rows count from the bottom
    return std::min(walls, roof);
  };
  out.push_back({"house_picture", Draw(p, p, [&](float x, float y) {
                   Color fill = BoxDist(x, y, pc, 70, 80, 60) < 0 ? kBlue : kRed;
                   return WithAlpha(fill, Coverage(house(x, y)));
                 })});
  out.push_back({"house_outline", Draw(p, p, [&](float x, float y) {
                   return WithAlpha(kInk, Coverage(std::fabs(house(x, y)) - 3));
                 })});
  // Scratch covers (sides multiples of 3): silver, and purple with a stripe
  // on its left so a mirrored cover shows which way it faces.
  out.push_back({"scratch_cover", Draw(300, 300, [&](float x, float y) {
                   float shade = 0.72f + 0.08f * std::sin((x + y) / 9.0f);
                   return Color(shade, shade, shade + 0.05f, 1);
                 })});
  out.push_back({"scratch_cover_purple",
                 Draw(300, 300, [&](float x, float) { return x < 60 ? kYellow : kPurple; })});
  // The colouring picture: a white flower in ink on a transparent ground
  // (a disc and four petals), and the composed image's stand-in sprite,
  // named with the picture's id.
  out.push_back({"colouring_flower", Draw(300, 300, [&](float x, float y) {
                   float d = std::min({CircleDist(x, y, 150, 150, 50), CircleDist(x, y, 65, 150, 48),
                                       CircleDist(x, y, 235, 150, 48), CircleDist(x, y, 150, 65, 48),
                                       CircleDist(x, y, 150, 235, 48)});
                   const float ink = Coverage(std::fabs(d) - 3);
                   return WithAlpha(Color::Lerp(kWhite, kInk, ink), std::max(ink, Coverage(d)));
                 })});
  out.push_back({"smart_obj_12", Draw(s, s, [&](float x, float y) {
                   return WithAlpha(kInk, Coverage(std::fabs(CircleDist(x, y, c, c, c - 6)) - 2));
                 })});
  for (auto& a : out) a.texture->SetName(a.name);
  return out;
}

}  // namespace demo_art
