#pragma once
// Expected failures travel as values: a Result holds either the value or a
// Reason (core/reason.h): its kind and details, and the English message that
// says which file, which line and why.
#include "core/reason.h"

#include <QString>
#include <optional>
#include <utility>

namespace orvanti {

template <class T>
class [[nodiscard]] Result {
public:
    static Result ok(T value) { return Result(std::move(value), {}); }
    static Result fail(QString message) { return Result(std::nullopt, Reason::of(ReasonKind::other, {}, std::move(message))); }
    static Result fail(Reason reason) { return Result(std::nullopt, std::move(reason)); }

    bool isOk() const { return value_.has_value(); }
    explicit operator bool() const { return isOk(); }
    const T& value() const& { return *value_; }
    T& value() & { return *value_; }
    T&& value() && { return std::move(*value_); }
    // The English message, for standard error.
    const QString& error() const { return reason_.english; }
    const Reason& reason() const { return reason_; }

private:
    Result(std::optional<T> v, Reason r) : value_(std::move(v)), reason_(std::move(r)) {}
    std::optional<T> value_;
    Reason reason_;
};

// A Result without a value: success, or a failure message.
class [[nodiscard]] Status {
public:
    static Status ok() { return Status({}); }
    static Status fail(QString message) { return Status(Reason::of(ReasonKind::other, {}, std::move(message)), true); }
    static Status fail(Reason reason) { return Status(std::move(reason), true); }
    bool isOk() const { return !failed_; }
    explicit operator bool() const { return isOk(); }
    // The English message, for standard error.
    const QString& error() const { return reason_.english; }
    const Reason& reason() const { return reason_; }

private:
    explicit Status(Reason r, bool failed = false) : reason_(std::move(r)), failed_(failed) {}
    Reason reason_;
    bool failed_ = false;
};

} // namespace orvanti
