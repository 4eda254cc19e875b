/*
 * Builds one of two variants of the same pair of functions: on Windows the arguments are split
 * from the wide command line and a failure opens a system box, elsewhere argv is decoded and a
 * failure shows nothing here.
 */
#include "app/platformentry.h"

#ifdef _WIN32
#include "core/windowsapi.h"
#include <shellapi.h>

#include <memory>
#endif

namespace orvanti {

#ifdef _WIN32

QStringList programArguments(int argc, char** argv)
{
    // The pointer array and its strings are one block from CommandLineToArgvW, so a single
    // LocalFree releases both.
    struct LocalFreer {
        void operator()(wchar_t** p) const { ::LocalFree(p); }
    };
    int count = 0;
    const std::unique_ptr<wchar_t*, LocalFreer> args(::CommandLineToArgvW(::GetCommandLineW(), &count));
    QStringList out;
    if (!args) {
        // Only when memory runs out; argv then is better than nothing.
        for (int i = 0; i < argc; ++i)
            out << QString::fromLocal8Bit(argv[i]);
        return out;
    }
    for (int i = 0; i < count; ++i)
        out << QString::fromWCharArray(args.get()[i]);
    return out;
}

void showStartFailure(const QString& text)
{
    ::MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(text.utf16()), L"Orvanti", MB_OK | MB_ICONERROR);
}

#else

QStringList programArguments(int argc, char** argv)
{
    QStringList out;
    for (int i = 0; i < argc; ++i)
        out << QString::fromLocal8Bit(argv[i]);
    return out;
}

void showStartFailure(const QString&) {}

#endif

} // namespace orvanti
