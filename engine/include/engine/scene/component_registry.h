#pragma once
// Registry of the types a scene file can name: components, records (nested
// field groups), settings assets and enum value names.
//
// Registration is explicit: no static initialisers (the linker drops unused
// objects from static libraries). Each module offers one function that
// registers its types, and the executable and the tests call it:
//
//   // engine/include/engine/render/render_types.h
//   void RegisterRenderTypes(engine::ComponentRegistry& r);
//
//   // engine/src/render/render_types.cpp
//   void RegisterRenderTypes(engine::ComponentRegistry& r) {
//     r.RegisterEnum<SpriteDrawMode>({{"Simple", SpriteDrawMode::Simple},
//                                     {"Sliced", SpriteDrawMode::Sliced}});
//     r.RegisterRecord<SortingInfo>("SortingInfo", FieldTable<SortingInfo>()
//                                       .Field("layer", &SortingInfo::layer)
//                                       .Field("order", &SortingInfo::order));
//     r.Register<SpriteRenderer>("SpriteRenderer", FieldTable<SpriteRenderer>()
//                                    .Field("sprite", &SpriteRenderer::sprite)   //
//                                    shared_ptr<Sprite> .Field("color", &SpriteRenderer::color)
//                                    .Field("sorting", &SpriteRenderer::sorting));
//     r.Register<Receiver>("Receiver", Receiver::Fields())
//         .Message("OnAdLoaded", &Receiver::OnAdLoaded);  // for SendMessage
//   }
//
//   // executable / test set-up
//   engine::RegisterRenderTypes(engine::ComponentRegistry::Instance());
//
// Registering the same name again with the same C++ type replaces the entry
// (so a module's function may be called twice); with another type it is an
// error that is logged and ignored. Register before loading scenes; the
// registry is read on the main thread only.

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/scene/asset_type.h"
#include "engine/scene/component_type.h"
#include "engine/scene/field_table.h"

namespace engine {

class ComponentRegistry {
 public:
  ComponentRegistry() = default;
  ComponentRegistry(const ComponentRegistry&) = delete;
  ComponentRegistry& operator=(const ComponentRegistry&) = delete;

  // The registry the scene manager, Resources and messaging use.
  static ComponentRegistry& Instance();

  // A component type T (default-constructible, derived from Component).
  template <typename T>
  ComponentType& Register(std::string name, const FieldTable<T>& fields = FieldTable<T>()) {
    static_assert(std::is_base_of_v<Component, T>, "Register takes Component types");
    auto type = std::make_unique<ComponentType>(
        name, std::type_index(typeid(T)), T::kExecutionOrder,
        [] { return std::unique_ptr<Component>(new T()); },
        [](Component* c) -> void* { return static_cast<T*>(c); }, fields.Clone());
    return AddComponentType(std::move(type));
  }

  // A record type R: a field group nested in components, lists or other records.
  template <typename R>
  void RegisterRecord(std::string name, const FieldTable<R>& fields) {
    records_[std::type_index(typeid(R))] = {std::move(name), fields.Clone()};
  }

  // A settings asset type A (derived from Asset), loaded from ".asset" files.
  template <typename A>
  void RegisterAsset(std::string name, const FieldTable<A>& fields = FieldTable<A>()) {
    static_assert(std::is_base_of_v<Asset, A>, "RegisterAsset takes Asset types");
    auto type = std::make_unique<AssetType>(
        name, std::type_index(typeid(A)), [] { return std::shared_ptr<Asset>(new A()); },
        [](Asset* a) -> void* { return static_cast<A*>(a); }, fields.Clone());
    AddAssetType(std::move(type));
  }

  // Names of the values of an enum, for fields written by name.
  template <typename E>
  void RegisterEnum(std::initializer_list<std::pair<const char*, E>> names) {
    auto& list = enums_[std::type_index(typeid(E))];
    list.clear();
    for (auto& [n, v] : names) list.emplace_back(n, static_cast<int64_t>(v));
  }

  const ComponentType* Find(const std::string& name) const;
  const ComponentType* FindByType(std::type_index type) const;
  // The registered type of a live component (by its dynamic type).
  const ComponentType* TypeOf(const Component* c) const;
  const AssetType* FindAsset(const std::string& name) const;
  const AssetType* FindAssetByType(std::type_index type) const;
  const FieldTableBase* FindRecord(std::type_index type) const;
  const std::vector<std::pair<std::string, int64_t>>* FindEnum(std::type_index type) const;
  std::vector<std::string> ComponentNames() const;

  // Forgets everything (tests).
  void Clear();

 private:
  ComponentType& AddComponentType(std::unique_ptr<ComponentType> t);
  void AddAssetType(std::unique_ptr<AssetType> t);
  struct Record {
    std::string name;
    std::unique_ptr<FieldTableBase> table;
  };
  std::map<std::string, std::unique_ptr<ComponentType>> components_;
  std::unordered_map<std::type_index, ComponentType*> components_by_type_;
  std::map<std::string, std::unique_ptr<AssetType>> assets_;
  std::unordered_map<std::type_index, AssetType*> assets_by_type_;
  std::unordered_map<std::type_index, Record> records_;
  std::unordered_map<std::type_index, std::vector<std::pair<std::string, int64_t>>> enums_;
  std::vector<std::unique_ptr<ComponentType>> rejected_;
};

}  // namespace engine
