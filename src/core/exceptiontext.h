#pragma once
#include <QString>

#include <exception>

namespace orvanti {

// The text of an exception caught with catch (...), for a failure's reason
// and standard error.
inline QString exceptionText(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
        return QStringLiteral("an unknown exception");
    }
}

} // namespace orvanti
