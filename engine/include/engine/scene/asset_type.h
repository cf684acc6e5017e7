#pragma once
// One registered settings-asset type: a class derived from Asset whose fields
// are authored in a ".asset" file ({"type": "Name", "fields": {...}}) and
// loaded through Resources. Made by ComponentRegistry::RegisterAsset<T>.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/scene/asset.h"
#include "engine/scene/field_table.h"

namespace engine {

class AssetType {
 public:
  using Factory = std::function<std::shared_ptr<Asset>()>;
  using Caster = void* (*)(Asset*);

  AssetType(std::string name, std::type_index type, Factory factory, Caster caster,
            std::unique_ptr<FieldTableBase> fields)
      : name_(std::move(name)),
        type_(type),
        factory_(std::move(factory)),
        caster_(caster),
        fields_(std::move(fields)) {}

  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  const FieldTableBase& fields() const { return *fields_; }
  std::shared_ptr<Asset> Create() const { return factory_(); }
  void* Self(Asset* a) const { return caster_(a); }

 private:
  std::string name_;
  std::type_index type_;
  Factory factory_;
  Caster caster_;
  std::unique_ptr<FieldTableBase> fields_;
};

}  // namespace engine
