#pragma once
// A shader and its named properties: textures, colours, integers, floats and
// 4x4 matrices. "_MainTex" is the main texture and "_Color" the main colour
// (white unless set). A copy shares the textures and copies the values.

#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace engine {

class Shader;

class Material {
 public:
  // Unknown shader names fall back to "Sprites/Default" with a logged error.
  explicit Material(const std::string& shader_name);
  explicit Material(const Shader* shader);
  Material(const Material& other) = default;
  Material& operator=(const Material& other) = default;
  static std::shared_ptr<Material> Create(const std::string& shader_name) {
    return std::make_shared<Material>(shader_name);
  }

  const Shader* shader() const { return shader_; }
  void SetShader(const Shader* s);
  std::string name;

  // Lower queues draw first. Defaults to the shader's queue.
  int renderQueue() const;
  void SetRenderQueue(int q) { render_queue_ = q; }

  std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }
  Color color() const { return GetColor("_Color"); }
  void SetColor(Color c) { SetColor("_Color", c); }

  void SetTexture(const std::string& name, std::shared_ptr<Texture> t);
  std::shared_ptr<Texture> GetTexture(const std::string& name) const;
  const Texture* FindTexture(const std::string& name) const;
  void SetColor(const std::string& name, Color c) { colors_[name] = c; }
  Color GetColor(const std::string& name) const;
  void SetInt(const std::string& name, int v) { ints_[name] = v; }
  int GetInt(const std::string& name) const;
  void SetFloat(const std::string& name, float v) { floats_[name] = v; }
  float GetFloat(const std::string& name) const;
  void SetMatrix(const std::string& name, const Matrix4x4& m) { matrices_[name] = m; }
  Matrix4x4 GetMatrix(const std::string& name) const;
  bool HasTexture(const std::string& n) const { return textures_.count(n) > 0; }
  bool HasColor(const std::string& n) const { return colors_.count(n) > 0; }
  bool HasInt(const std::string& n) const { return ints_.count(n) > 0; }
  bool HasFloat(const std::string& n) const { return floats_.count(n) > 0; }
  bool HasMatrix(const std::string& n) const { return matrices_.count(n) > 0; }
  // Any property of that name.
  bool HasProperty(const std::string& n) const;

 private:
  const Shader* shader_ = nullptr;
  int render_queue_ = -1;
  std::map<std::string, std::shared_ptr<Texture>> textures_;
  std::map<std::string, Color> colors_;
  std::map<std::string, int> ints_;
  std::map<std::string, float> floats_;
  std::map<std::string, Matrix4x4> matrices_;
};

}  // namespace engine
