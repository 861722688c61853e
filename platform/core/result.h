#pragma once
// Result values for data errors: a value or a clear message, never an exception.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace bolt {

struct Error {
  std::string message;
};

/// Either a T or an Error. `Result<void>` carries only success or the error.
template <class T>
class Result {
 public:
  Result(T value) : v_(std::move(value)) {}
  Result(Error e) : v_(std::move(e)) {}
  bool ok() const { return v_.index() == 0; }
  explicit operator bool() const { return ok(); }
  T& value() { return std::get<0>(v_); }
  const T& value() const { return std::get<0>(v_); }
  T& operator*() { return value(); }
  T* operator->() { return &value(); }
  const std::string& error() const { return std::get<1>(v_).message; }

 private:
  std::variant<T, Error> v_;
};

template <>
class Result<void> {
 public:
  Result() = default;
  Result(Error e) : err_(std::move(e)) {}
  bool ok() const { return !err_; }
  explicit operator bool() const { return ok(); }
  const std::string& error() const { return err_->message; }

 private:
  std::optional<Error> err_;
};

inline Error fail(std::string message) { return Error{std::move(message)}; }

}  // namespace bolt
