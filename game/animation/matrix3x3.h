#pragma once
// A 3 x 3 float matrix for 2D transforms. Points are row vectors multiplied
// from the left, so transformations apply in the order of the calls.

#include <array>
#include <string>
#include <vector>

namespace game {

class Matrix3x3 {
 public:
  using Array = std::array<std::array<float, 3>, 3>;  // [row][column]

  Matrix3x3();  // identity

  // m_array = m_array * _matrix.
  void MutiplyBy(const Array& _matrix);
  // As above when `_matrix` is 3 x 3; any other shape leaves this unchanged.
  void MutiplyBy(const std::vector<std::vector<float>>& _matrix);
  void Translate(float _tx, float _ty);
  void Rotate(float _q);  // radians, counter-clockwise
  void Scale(float _sx, float _sy);

  // The image of the origin.
  float tx() const { return m_array[2][0]; }
  float ty() const { return m_array[2][1]; }

  // "[[a b c ][d e f ][g h i ]]" with each element in the shortest form that
  // reads back to the same float ("1", "-0.5", "1E-05").
  std::string ToString() const;

  Array m_array;
};

}  // namespace game
