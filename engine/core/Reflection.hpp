#pragma once
// Calls and fields by name. C++ has no reflection, so a component class that wants its operations
// called by name (delayed calls, messages, animation events) or its numbers read and written by
// name lists them once in a small per-class table:
//
//   const engine::TypeInfo* Type() const override {
//     static const engine::TypeInfo info = engine::TypeBuilder<Turret>(Base::Type())
//         .Method("FireProjectile", &Turret::FireProjectile)
//         .Field("attackCD", &Turret::attackCD)
//         .Build();
//     return &info;
//   }
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;

enum class FieldKind { Float, Int };

class TypeInfo {
 public:
  struct Field {
    std::string name;
    FieldKind kind;
    std::function<void*(Component&)> address;
  };
  struct Method {
    std::string name;
    std::function<void(Component&)> call;
  };

  const TypeInfo* base = nullptr;
  std::vector<Field> fields;
  std::vector<Method> methods;

  // Most derived first, then the bases.
  const Method* FindMethod(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base)
      for (auto& m : t->methods)
        if (m.name == name) return &m;
    return nullptr;
  }
  const Field* FindField(std::string_view name) const {
    for (const TypeInfo* t = this; t; t = t->base)
      for (auto& f : t->fields)
        if (f.name == name) return &f;
    return nullptr;
  }
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(const TypeInfo* base = nullptr) { info_.base = base; }
  TypeBuilder& Method(std::string name, void (T::*fn)()) {
    info_.methods.push_back({std::move(name), [fn](Component& c) { (static_cast<T&>(c).*fn)(); }});
    return *this;
  }
  TypeBuilder& Field(std::string name, float T::*field) {
    info_.fields.push_back(
        {std::move(name), FieldKind::Float, [field](Component& c) -> void* { return &(static_cast<T&>(c).*field); }});
    return *this;
  }
  TypeBuilder& Field(std::string name, int T::*field) {
    info_.fields.push_back(
        {std::move(name), FieldKind::Int, [field](Component& c) -> void* { return &(static_cast<T&>(c).*field); }});
    return *this;
  }
  TypeInfo Build() { return std::move(info_); }

 private:
  TypeInfo info_;
};

}  // namespace engine
