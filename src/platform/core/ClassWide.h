#pragma once
// A class-wide field that knows its start value and puts itself back to it:
//
//   class Menu { public: static inline ClassWide<int> picked{0}; };
//   Menu::picked = 3;            // written and read like the value it holds
//   ResetClassWideFields();      // every class-wide field of the program is back at its start value
//
// Each field registers itself when it is constructed (at static initialisation for a static data
// member) and leaves the registry when it is destroyed, so no list of fields is kept by hand. A
// program that runs several lifetimes of the game in one process (tests, scenario runs) calls
// ResetClassWideFields() at the start of each, so they do not share state.
//
// A ClassWide of a class type is that class (it derives from it): members, operators and functions
// taking the class apply unchanged. A ClassWide of any other type converts to its value; value()
// names it where a conversion is not applied (casts, deduced templates).
//
// Fields are reset on the calling thread only; class-wide fields belong to the main thread.
#include <type_traits>
#include <utility>

namespace ew {

// Puts every class-wide field back to its start value.
void ResetClassWideFields();

class ClassWideField {
public:
    ClassWideField(const ClassWideField&) = delete;
    ClassWideField& operator=(const ClassWideField&) = delete;

protected:
    ClassWideField();
    ~ClassWideField();

private:
    friend void ResetClassWideFields();
    virtual void Reset() = 0;
};

template <class T>
class ClassWide final : private ClassWideField {
public:
    ClassWide() = default;
    explicit ClassWide(T start) : value_(start), start_(std::move(start)) {}

    ClassWide& operator=(T value) {
        value_ = std::move(value);
        return *this;
    }
    operator const T&() const { return value_; }  // NOLINT(google-explicit-constructor): reads as T
    const T& value() const { return value_; }

private:
    void Reset() override { value_ = start_; }

    T value_{};
    T start_{};
};

template <class T>
    requires std::is_class_v<T>
class ClassWide<T> final : public T, private ClassWideField {
public:
    ClassWide() = default;
    explicit ClassWide(T start) : T(start), start_(std::move(start)) {}

    using T::operator=;
    const T& value() const { return *this; }

private:
    void Reset() override { static_cast<T&>(*this) = start_; }

    T start_{};
};

}  // namespace ew
