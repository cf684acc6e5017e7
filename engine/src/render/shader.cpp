/*
 * Keeps a process-wide table of shaders by name and answers a draw's property lookups from its
 * material. Find and Names first make sure the built-in shaders are registered; Add does not. The
 * table owns the shaders and hands out plain pointers to them.
 */
#include "engine/render/shader.h"

#include <map>

#include "engine/render/material.h"

namespace engine {

void RegisterBuiltinShaders();  // shaders.cpp

namespace {
std::map<std::string, std::unique_ptr<Shader>>& Registry() {
  static std::map<std::string, std::unique_ptr<Shader>> reg;
  return reg;
}
// The static's initializer runs once, on the first call; calling Find or Names from inside
// RegisterBuiltinShaders would re-enter it.
void EnsureBuiltins() {
  static bool done = [] {
    RegisterBuiltinShaders();
    return true;
  }();
  (void)done;
}
}  // namespace

const Texture* DrawProperties::FindTexture(const std::string& name) const {
  // The draw's own texture overrides only "_MainTex"; when it is null, that name too comes from
  // the material.
  if (main_texture && name == "_MainTex") return main_texture;
  return material.FindTexture(name);
}
Color DrawProperties::GetColor(const std::string& name) const {
  return material.GetColor(name);
}
int DrawProperties::GetInt(const std::string& name) const {
  return material.GetInt(name);
}
float DrawProperties::GetFloat(const std::string& name) const {
  return material.GetFloat(name);
}
Matrix4x4 DrawProperties::GetMatrix(const std::string& name) const {
  return material.GetMatrix(name);
}

Shader::Shader(std::string name, pixel::BlendMode blend, int render_queue, ShaderPrepareFn prepare,
               ShaderSpanFn span, bool main_tex_times_tint, ShaderSpanFn fast_span)
    : name_(std::move(name)),
      blend_(blend),
      render_queue_(render_queue),
      prepare_(prepare),
      span_(span),
      main_tex_times_tint_(main_tex_times_tint),
      fast_span_(fast_span) {}

const Shader* Shader::Find(const std::string& name) {
  EnsureBuiltins();
  auto& reg = Registry();
  auto it = reg.find(name);
  return it == reg.end() ? nullptr : it->second.get();
}

const Shader* Shader::Add(std::unique_ptr<Shader> s) {
  auto& reg = Registry();
  auto it = reg.find(s->name());
  if (it != reg.end()) {
    // Replace in place: materials keep pointers to shaders.
    *it->second = std::move(*s);
    return it->second.get();
  }
  // Taken before the move empties s; the object itself stays where it is.
  Shader* raw = s.get();
  reg.emplace(raw->name(), std::move(s));
  return raw;
}

std::vector<std::string> Shader::Names() {
  EnsureBuiltins();
  std::vector<std::string> out;
  // Map order, so the names come out sorted.
  for (auto& [n, s] : Registry()) out.push_back(n);
  return out;
}

}  // namespace engine
