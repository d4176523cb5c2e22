// The browser build's C++ library (libc++ 14) has no floating-point std::from_chars; the engine's
// number readers use it. The same call over strtod, force-included in the web build only (and
// checked against a full library by tests/web/CharconvTest.cpp).
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace pocket_web {

// std::from_chars for a float or a double in the general format: no leading '+' or space, no hex.
template <typename Real>
inline std::from_chars_result parseReal(const char* first, const char* last, Real& value)
{
    static_assert(std::is_same_v<Real, float> || std::is_same_v<Real, double>);
    // strtod takes more than from_chars (a '+', spaces, hex): refuse those before it sees them.
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last) return {first, std::errc::invalid_argument};
    const char c = *p;
    const bool digit = (c >= '0' && c <= '9') || c == '.';
    const bool word = c == 'i' || c == 'I' || c == 'n' || c == 'N'; // inf, infinity, nan, nan(...)
    if (!digit && !word) return {first, std::errc::invalid_argument};
    if (last - p > 1 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        value = first[0] == '-' ? -Real(0) : Real(0);
        return {p + 1, std::errc()};
    }
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    Real parsed;
    if constexpr (std::is_same_v<Real, float>)
        parsed = strtof(text.c_str(), &end);
    else
        parsed = strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // Subnormal results count as read (strtod flags them too); overflow and underflow to zero do not.
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0))
        return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

} // namespace pocket_web

#if defined(__EMSCRIPTEN__)
namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general)
{
    return pocket_web::parseReal(first, last, value);
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format = chars_format::general)
{
    return pocket_web::parseReal(first, last, value);
}

} // namespace std
#endif
