// Ref<T>: a counted reference to an object with AddRef and Release, the
// ownership rule of automation objects.
//
// An object starts with no references; the first Ref that takes it adds
// one, and the Release of the last one deletes it. So `Ref<T>(new T)` and
// `Ref<T>(this)` are both right, and raw pointers only ever borrow.
#pragma once

#include <concepts>
#include <cstddef>
#include <utility>

namespace sf {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT(google-explicit-constructor): Nothing converts to every Ref
  explicit Ref(T* p) : p_(p) {
    if (p_) p_->AddRef();
  }
  Ref(const Ref& other) : Ref(other.p_) {}
  Ref(Ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  // NOLINTBEGIN(google-explicit-constructor): a Ref of a derived object is a
  // Ref of its base, as the pointers are.
  template <class U>
  requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}
  template <class U>
  requires std::convertible_to<U*, T*> Ref(Ref<U>&& other)
  noexcept : p_(other.Detach()) {}
  // NOLINTEND(google-explicit-constructor)
  ~Ref() { reset(); }

  Ref& operator=(Ref other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  T& operator*() const { return *p_; }
  explicit operator bool() const { return p_ != nullptr; }

  void reset() {
    // Cleared before the release, so that a destructor that reaches this
    // reference again finds it empty.
    if (T* p = std::exchange(p_, nullptr)) p->Release();
  }
  // Gives up the reference without releasing it (for the converting move).
  T* Detach() { return std::exchange(p_, nullptr); }

  friend bool operator==(const Ref& a, const Ref& b) { return a.p_ == b.p_; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.p_ == nullptr; }

 private:
  T* p_ = nullptr;
};

template <class T, class... Args>
Ref<T> MakeRef(Args&&... args) {
  return Ref<T>(new T(std::forward<Args>(args)...));
}

// The object as a T, or null when it is not one: what a query for an
// interface does.
template <class T, class U>
Ref<T> RefCast(const Ref<U>& object) {
  return Ref<T>(dynamic_cast<T*>(object.get()));
}

}  // namespace sf
