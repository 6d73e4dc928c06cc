#pragma once
// How the product says that something could not be done: a value, or the
// reason why not. Decoders, readers, archives and the command line return
// one; the end of a run is the exception RunEnd (platform/platform.h).

#include <cassert>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace talpa {

// Why something failed: one line for the user, without "talpa: " (the caller
// knows where it goes and what to put before it).
struct Error {
  std::string reason;
};

// The error of a failed call, as a value a Result converts from:
// `return Fail("no such file");`.
inline Error Fail(std::string reason) {
  return Error{std::move(reason)};
}

template <class T, class E = Error>
class [[nodiscard]] Result {
  static_assert(!std::is_same_v<std::remove_cv_t<T>, E>, "a value and its error must differ");

 public:
  Result(T value) : v_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit
  Result(E error) : v_(std::in_place_index<1>, std::move(error)) {}  // NOLINT: implicit

  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & {
    assert(ok());
    return std::get<0>(v_);
  }
  const T& value() const& {
    assert(ok());
    return std::get<0>(v_);
  }
  T&& value() && {
    assert(ok());
    return std::get<0>(std::move(v_));
  }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }
  T&& operator*() && { return std::move(*this).value(); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }

  template <class U>
  T value_or(U&& fallback) const& {
    return ok() ? std::get<0>(v_) : static_cast<T>(std::forward<U>(fallback));
  }
  template <class U>
  T value_or(U&& fallback) && {
    return ok() ? std::get<0>(std::move(v_)) : static_cast<T>(std::forward<U>(fallback));
  }
  // The value, or nothing (the reason dropped).
  std::optional<T> Optional() && {
    if (!ok()) return std::nullopt;
    return std::get<0>(std::move(v_));
  }

  const E& error() const {
    assert(!ok());
    return std::get<1>(v_);
  }
  // The reason of a failure; empty when it succeeded.
  std::string reason() const { return ok() ? std::string() : std::get<1>(v_).reason; }

 private:
  std::variant<T, E> v_;
};

// Success without a value, or the reason of a failure.
template <class E>
class [[nodiscard]] Result<void, E> {
 public:
  Result() = default;
  Result(E error) : error_(std::move(error)) {}  // NOLINT: implicit

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const E& error() const {
    assert(!ok());
    return *error_;
  }
  std::string reason() const { return ok() ? std::string() : error_->reason; }

 private:
  std::optional<E> error_;
};

using Status = Result<void>;

}  // namespace talpa
