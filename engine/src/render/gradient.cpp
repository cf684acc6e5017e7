/*
 * Turns a time into a colour by interpolating two separate key lists, one for RGB and one for
 * alpha. SetKeys sorts both by time, an order the search in Blend relies on, and Evaluate runs
 * Blend on each list and joins the results. A time before the first key or after the last takes
 * that end key's value, and an empty list gives white or full alpha.
 */
#include "engine/render/gradient.h"

#include <algorithm>

namespace engine {
namespace {

template <typename K, typename V, typename Get>
V Blend(const std::vector<K>& keys, float t, V fallback, Get get) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return get(keys.front());
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const float span = keys[i].time - keys[i - 1].time;
      // With keys at 0.2 and 0.6, t = 0.3 gives f = 0.25.
      const float f = span > 0 ? (t - keys[i - 1].time) / span : 1;
      const V a = get(keys[i - 1]);
      const V b = get(keys[i]);
      return a + (b - a) * f;
    }
  }
  return get(keys.back());
}

struct Rgb {
  float r, g, b;
  Rgb operator+(Rgb o) const { return {r + o.r, g + o.g, b + o.b}; }
  Rgb operator-(Rgb o) const { return {r - o.r, g - o.g, b - o.b}; }
  Rgb operator*(float f) const { return {r * f, g * f, b * f}; }
};

}  // namespace

void Gradient::SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
  auto by_time = [](const auto& a, const auto& b) { return a.time < b.time; };
  // Stable, so keys sharing a time keep the caller's order and can form a hard step.
  std::stable_sort(colors.begin(), colors.end(), by_time);
  std::stable_sort(alphas.begin(), alphas.end(), by_time);
  color_keys_ = std::move(colors);
  alpha_keys_ = std::move(alphas);
}

Color Gradient::Evaluate(float time) const {
  const Rgb c = Blend(color_keys_, time, Rgb{1, 1, 1}, [](const GradientColorKey& k) {
    return Rgb{k.color.r, k.color.g, k.color.b};
  });
  const float a = Blend(alpha_keys_, time, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
  return {c.r, c.g, c.b, a};
}

}  // namespace engine
