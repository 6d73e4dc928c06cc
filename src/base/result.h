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

  bool ok() const noexcept { return v_.index() == 0; }
  explicit operator bool() const noexcept { return ok(); }

  // Asked of a failure, these are undefined (asserted): no exception stands
  // behind them.
  T& value() & noexcept {
    assert(ok());
    return *std::get_if<0>(&v_);
  }
  const T& value() const& noexcept {
    assert(ok());
    return *std::get_if<0>(&v_);
  }
  T&& value() && noexcept {
    assert(ok());
    return std::move(*std::get_if<0>(&v_));
  }
  T& operator*() & noexcept { return value(); }
  const T& operator*() const& noexcept { return value(); }
  T&& operator*() && noexcept { return std::move(*this).value(); }
  T* operator->() noexcept { return &value(); }
  const T* operator->() const noexcept { return &value(); }

  template <class U>
  T value_or(U&& fallback) const& {
    return ok() ? *std::get_if<0>(&v_) : static_cast<T>(std::forward<U>(fallback));
  }
  template <class U>
  T value_or(U&& fallback) && {
    return ok() ? std::move(*std::get_if<0>(&v_)) : static_cast<T>(std::forward<U>(fallback));
  }
  // The value, or nothing (the reason dropped).
  std::optional<T> Optional() && {
    if (!ok()) return std::nullopt;
    return std::move(*std::get_if<0>(&v_));
  }

  const E& error() const noexcept {
    assert(!ok());
    return *std::get_if<1>(&v_);
  }
  // The reason of a failure; empty when it succeeded.
  std::string reason() const { return ok() ? std::string() : std::get_if<1>(&v_)->reason; }

 private:
  std::variant<T, E> v_;
};

// Success without a value, or the reason of a failure.
template <class E>
class [[nodiscard]] Result<void, E> {
 public:
  Result() = default;
  Result(E error) : error_(std::move(error)) {}  // NOLINT: implicit

  bool ok() const noexcept { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const E& error() const noexcept {
    assert(!ok());
    return *error_;
  }
  std::string reason() const { return ok() ? std::string() : error_->reason; }

 private:
  std::optional<E> error_;
};

using Status = Result<void>;

}  // namespace talpa
