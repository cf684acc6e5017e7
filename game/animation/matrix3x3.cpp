/*
 * Combines 2D transforms in one matrix and prints it. Translate, Rotate and Scale each build a
 * simple matrix and hand it to MutiplyBy, which multiplies on the right, so a later call also acts
 * on earlier translations: Translate(1, 0) and then Scale(2, 2) puts the origin at (2, 0).
 */
#include "game/animation/matrix3x3.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace game {
namespace {

constexpr Matrix3x3::Array kIdentity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// The shortest round-trip digits, written plainly for decimal exponents from
// -4 to 14 and as "d.dddE+XX" outside them.
std::string FormatFloat(float v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  std::string sci(buf, res.ptr);
  const size_t e = sci.find('e');
  std::string mantissa = sci.substr(0, e);
  // Skips the 'e' and reads the signed exponent, such as -02.
  const int exponent = std::atoi(sci.c_str() + e + 1);
  std::string sign;
  if (mantissa[0] == '-') {
    sign = "-";
    mantissa.erase(0, 1);
  }
  std::string digits;
  for (char c : mantissa)
    if (c != '.') digits += c;
  if (exponent < -4 || exponent > 14) {
    std::string out = sign + digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    const int ae = std::abs(exponent);
    out += exponent < 0 ? "E-" : "E+";
    // Pads the exponent to two digits, as in 1E-05.
    if (ae < 10) out += "0";
    return out + std::to_string(ae);
  }
  // 0.05 has digits "5" and exponent -2, so one zero goes between the point and the digits.
  if (exponent < 0) return sign + "0." + std::string(-exponent - 1, '0') + digits;
  const size_t int_len = static_cast<size_t>(exponent) + 1;
  // 1500 has digits "15" and four integer places, so two zeros are appended.
  if (digits.size() <= int_len) return sign + digits + std::string(int_len - digits.size(), '0');
  return sign + digits.substr(0, int_len) + "." + digits.substr(int_len);
}

}  // namespace

Matrix3x3::Matrix3x3() : m_array(kIdentity) {}

void Matrix3x3::MutiplyBy(const Array& _matrix) {
  // Collected apart, because m_array is still being read and may itself be the argument.
  Array out{};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      float sum = 0;
      for (int k = 0; k < 3; ++k) sum += m_array[r][k] * _matrix[k][c];
      out[r][c] = sum;
    }
  m_array = out;
}

void Matrix3x3::MutiplyBy(const std::vector<std::vector<float>>& _matrix) {
  if (_matrix.size() != 3) return;
  // Filled completely before multiplying, so a bad row found late leaves m_array untouched.
  Array m{};
  for (int r = 0; r < 3; ++r) {
    if (_matrix[r].size() != 3) return;
    for (int c = 0; c < 3; ++c) m[r][c] = _matrix[r][c];
  }
  MutiplyBy(m);
}

void Matrix3x3::Translate(float _tx, float _ty) {
  Array m = kIdentity;
  m[2][0] = _tx;
  m[2][1] = _ty;
  MutiplyBy(m);
}

void Matrix3x3::Rotate(float _q) {
  const float c = static_cast<float>(std::cos(static_cast<double>(_q)));
  const float s = static_cast<float>(std::sin(static_cast<double>(_q)));
  // With row vectors, a quarter turn takes (1, 0) to (c, s) = (0, 1).
  MutiplyBy(Array{{{c, s, 0}, {-s, c, 0}, {0, 0, 1}}});
}

void Matrix3x3::Scale(float _sx, float _sy) {
  MutiplyBy(Array{{{_sx, 0, 0}, {0, _sy, 0}, {0, 0, 1}}});
}

std::string Matrix3x3::ToString() const {
  std::string out = "[";
  for (const auto& row : m_array) {
    out += "[";
    for (float v : row) out += FormatFloat(v) + " ";
    out += "]";
  }
  return out + "]";
}

}  // namespace game
