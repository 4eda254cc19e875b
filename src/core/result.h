#pragma once
// Expected failures travel as values: a Result holds either the value or a
// readable message that says which file, which line and why.
#include <QString>
#include <optional>
#include <utility>

namespace orvanti {

template <class T>
class [[nodiscard]] Result {
public:
    static Result ok(T value) { return Result(std::move(value), {}); }
    static Result fail(QString message) { return Result(std::nullopt, std::move(message)); }

    bool isOk() const { return value_.has_value(); }
    explicit operator bool() const { return isOk(); }
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    const QString& error() const { return error_; }

private:
    Result(std::optional<T> v, QString e) : value_(std::move(v)), error_(std::move(e)) {}
    std::optional<T> value_;
    QString error_;
};

// A Result without a value: success, or a failure message.
class [[nodiscard]] Status {
public:
    static Status ok() { return Status({}); }
    static Status fail(QString message) { return Status(std::move(message), true); }
    bool isOk() const { return !failed_; }
    explicit operator bool() const { return isOk(); }
    const QString& error() const { return error_; }

private:
    explicit Status(QString e, bool failed = false) : error_(std::move(e)), failed_(failed) {}
    QString error_;
    bool failed_ = false;
};

} // namespace orvanti
