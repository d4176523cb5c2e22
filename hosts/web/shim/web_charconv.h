// The browser build's C++ library (libc++ 14) has no floating-point std::from_chars; the engine's
// number readers use it. This is the same call over strtod, force-included in the web build only.
#pragma once

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

namespace std {

inline from_chars_result from_chars(const char* first, const char* last, double& value,
                                    chars_format = chars_format::general)
{
    // strtod takes a sign, hex and "inf"/"nan" forms from_chars does not: refuse those first.
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last || !((*p >= '0' && *p <= '9') || *p == '.')) return {first, errc::invalid_argument};
    if (last - p > 1 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        value = 0;
        return {p + 1, errc()};
    }
    const string text(first, last);
    char* end = nullptr;
    errno = 0;
    const double parsed = strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE && (parsed == HUGE_VAL || parsed == -HUGE_VAL)) return {stop, errc::result_out_of_range};
    value = parsed;
    return {stop, errc()};
}

inline from_chars_result from_chars(const char* first, const char* last, float& value,
                                    chars_format format = chars_format::general)
{
    double wide = 0;
    from_chars_result result = from_chars(first, last, wide, format);
    if (result.ec == errc()) {
        if (std::isfinite(wide) && std::fabs(wide) > 3.4028234663852886e38) return {result.ptr, errc::result_out_of_range};
        value = float(wide);
    }
    return result;
}

} // namespace std
