/*
 * Turns a component class into a table of named fields that can be used without knowing the class.
 * Register makes a ComponentType, lets the class fill its field table through a FieldList, and
 * passes the result to Add, which files it by name and by class. A caller then looks a type up,
 * creates an instance and hands it to the field functions as a plain Component.
 */
#pragma once
// The component types that scene data may name, each with its serialisable fields declared once:
//
//   struct Spinner : Component {
//       float speed = 90;
//       Handle<GameObject> target;
//       static void DescribeFields(FieldList<Spinner>& f) { f.Field("speed", &Spinner::speed)
//                                                             .Field("target", &Spinner::target); }
//   };
//   registry.Register<Spinner>("Spinner");
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"

namespace ew {

// One field with its C++ type hidden behind functions. read and write cast the Component to the
// declaring class unchecked, so they may only be given an instance of that class or of one derived
// from it. check takes no component, so data can be judged before anything is created.
struct FieldInfo {
    std::string name;
    std::function<FieldError(const Json&, const FieldCheckContext&)> check;
    std::function<void(Component&, const Json&, const FieldResolver&)> read;
    std::function<Json(const Component&, const FieldWriter&)> write;
};

struct ComponentType {
    ComponentType(std::string typeName, std::type_index typeIndex,
                  std::function<std::unique_ptr<Component>()> factory)
        : name(std::move(typeName)), type(typeIndex), create(std::move(factory)) {}

    std::string name;
    std::type_index type;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    // A default-constructed instance, used to answer "is this type a T" while data is checked.
    const Component& Sample() const;
    const FieldInfo* FindField(std::string_view field) const;

private:
    mutable std::unique_ptr<Component> sample_;
};

// Appends to a vector it does not own, so it must not outlive the ComponentType being filled.
// Field and Enum return the list itself, which is what lets declarations be chained.
template <class T>
class FieldList {
public:
    explicit FieldList(std::vector<FieldInfo>& out) : out_(out) {}

    // A member of T or of one of its bases.
    template <class F, class Owner>
        requires std::is_base_of_v<Owner, T>
    FieldList& Field(std::string name, F Owner::*member) {
        // The member's type F picks the FieldCodec at compile time; the lambdas only carry the
        // member pointer.
        out_.push_back(FieldInfo{
            std::move(name),
            [](const Json& v, const FieldCheckContext& ctx) { return FieldCodec<F>::Check(v, ctx); },
            [member](Component& c, const Json& v, const FieldResolver& r) {
                FieldCodec<F>::Read(v, static_cast<T&>(c).*member, r);
            },
            [member](const Component& c, const FieldWriter& w) {
                return FieldCodec<F>::Write(static_cast<const T&>(c).*member, w);
            }});
        return *this;
    }

    template <class E, class Owner>
        requires std::is_enum_v<E> && std::is_base_of_v<Owner, T>
    FieldList& Enum(std::string name, E Owner::*member, std::vector<std::pair<std::string, E>> names) {
        // Shared by the three functions below, so the table lives as long as any copy of them
        // does.
        auto table = std::make_shared<EnumNames<E>>(EnumNames<E>{std::move(names)});
        out_.push_back(FieldInfo{
            std::move(name), [table](const Json& v, const FieldCheckContext&) { return table->Check(v); },
            [table, member](Component& c, const Json& v, const FieldResolver&) {
                static_cast<T&>(c).*member = table->Read(v);
            },
            [table, member](const Component& c, const FieldWriter&) {
                return table->Write(static_cast<const T&>(c).*member);
            }});
        return *this;
    }

private:
    std::vector<FieldInfo>& out_;
};

class ComponentRegistry {
public:
    ComponentRegistry() = default;
    // byType_ points at types that byName_ owns, so a copied registry would hold pointers into the
    // other one.
    ComponentRegistry(const ComponentRegistry&) = delete;
    ComponentRegistry& operator=(const ComponentRegistry&) = delete;

    // Registers T under a name; T may declare `static void DescribeFields(FieldList<T>&)`.
    template <class T>
    void Register(std::string name) {
        static_assert(std::is_base_of_v<Component, T>);
        auto type = std::make_unique<ComponentType>(std::move(name), std::type_index(typeid(T)),
                                                    [] { return std::make_unique<T>(); });
        // A class without DescribeFields is registered with no fields. One inherited from a base
        // counts only if it accepts a FieldList<T>; a base's version written for FieldList<Base>
        // does not match, and the derived class must declare its own.
        if constexpr (requires(FieldList<T>& f) { T::DescribeFields(f); }) {
            FieldList<T> list(type->fields);
            T::DescribeFields(list);
        }
        Add(std::move(type));
    }

    const ComponentType* Find(std::string_view name) const;
    const ComponentType* Find(std::type_index type) const;
    // Matches the exact class only; asking for a base does not find the types derived from it.
    template <class T>
    const ComponentType* Find() const {
        return Find(std::type_index(typeid(T)));
    }
    // All registered names, sorted.
    std::vector<std::string> Names() const;

private:
    void Add(std::unique_ptr<ComponentType> type);
    // std::less<> lets Find search with a string_view without building a string, and the map's
    // order is what sorts Names().
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
    std::map<std::type_index, const ComponentType*> byType_;
};

}  // namespace ew
