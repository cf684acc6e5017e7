/*
 * Holds a shader and named property tables that a draw can look up. Both constructors and
 * SetShader keep a known shader in place by falling back or ignoring null, since renderQueue reads
 * through it unchecked. A getter given an unset name returns a neutral default: null, white, zero
 * or the identity matrix.
 */
#include "engine/render/material.h"

#include "engine/core/application.h"
#include "engine/render/shader.h"

namespace engine {

Material::Material(const std::string& shader_name) {
  shader_ = Shader::Find(shader_name);
  if (!shader_) {
    Debug::LogError("Material: unknown shader '" + shader_name + "', using Sprites/Default");
    shader_ = Shader::Find("Sprites/Default");
  }
  // Keeps the requested name even when the fallback shader is in use.
  name = shader_name;
}

Material::Material(const Shader* shader)
    : shader_(shader ? shader : Shader::Find("Sprites/Default")) {
  name = shader_->name();
}

void Material::SetShader(const Shader* s) {
  if (s) shader_ = s;
}

int Material::renderQueue() const {
  // A negative render_queue_ means no override, so the shader's own queue applies; 0 is a real
  // override.
  return render_queue_ >= 0 ? render_queue_ : shader_->renderQueue();
}

void Material::SetTexture(const std::string& n, std::shared_ptr<Texture> t) {
  textures_[n] = std::move(t);
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& n) const {
  auto it = textures_.find(n);
  return it == textures_.end() ? nullptr : it->second;
}

// Returns a borrowed pointer without touching the reference count; it can dangle once the texture
// is replaced here and has no other owner.
const Texture* Material::FindTexture(const std::string& n) const {
  auto it = textures_.find(n);
  return it == textures_.end() ? nullptr : it->second.get();
}

Color Material::GetColor(const std::string& n) const {
  auto it = colors_.find(n);
  return it == colors_.end() ? Color::white() : it->second;
}

int Material::GetInt(const std::string& n) const {
  auto it = ints_.find(n);
  return it == ints_.end() ? 0 : it->second;
}

float Material::GetFloat(const std::string& n) const {
  auto it = floats_.find(n);
  return it == floats_.end() ? 0.0f : it->second;
}

Matrix4x4 Material::GetMatrix(const std::string& n) const {
  auto it = matrices_.find(n);
  return it == matrices_.end() ? Matrix4x4::identity() : it->second;
}

bool Material::HasProperty(const std::string& n) const {
  return HasTexture(n) || HasColor(n) || HasInt(n) || HasFloat(n) || HasMatrix(n);
}

}  // namespace engine
