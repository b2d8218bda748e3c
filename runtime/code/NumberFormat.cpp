/*
 * Turns a double into text in stages: std::to_chars gives scientific notation, ToDigits reduces it
 * to bare digits and a decimal exponent, and the exponent picks the fixed or exponential layout.
 * Both layouts write through a Writer that refuses bytes past its end, and Finish turns a refusal
 * into null. After a null return the buffer may hold partial text without a terminator.
 */
#include "runtime/code/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace
{
// The decimal digits d1...dn and exponent e of a value 0.d1...dn x 10^e.
// A double has at most 767 significant decimal digits.
constexpr int32_t kMaxDigits = 800;

struct DecimalDigits
{
    char digits[kMaxDigits];
    int32_t count = 0;
    int32_t exponent = 0;
};

DecimalDigits ToDigits(double magnitude, int32_t significant)
{
    char text[kMaxDigits + 16];
    if (significant > kMaxDigits)
        significant = kMaxDigits;
    // The precision of to_chars counts digits after the point, so 3 significant digits ask for
    // precision 2.
    const auto result = significant > 0
                            ? std::to_chars(text, text + sizeof(text), magnitude, std::chars_format::scientific,
                                            significant - 1)
                            : std::to_chars(text, text + sizeof(text), magnitude, std::chars_format::scientific);
    *result.ptr = '\0';
    DecimalDigits d;
    const char* p = text;
    for (; *p != 'e'; ++p)
    {
        if (*p != '.' && d.count < static_cast<int32_t>(sizeof(d.digits)))
            d.digits[d.count++] = *p;
    }
    while (d.count > 1 && d.digits[d.count - 1] == '0')
        --d.count;
    // The scientific form has one digit before the point and 0.d1...dn has none, hence the + 1:
    // 150 is "1.5e+02", giving digits 15 and exponent 3.
    d.exponent = static_cast<int32_t>(strtol(p + 1, nullptr, 10)) + 1;
    return d;
}

struct Writer
{
    char* at;
    char* end; // one past the last byte that may hold text (the terminator needs one more)

    bool Put(char c)
    {
        if (at >= end)
            return false;
        *at++ = c;
        return true;
    }
    bool Put(const char* text, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            if (!Put(text[i]))
                return false;
        return true;
    }
    bool Repeat(char c, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i)
            if (!Put(c))
                return false;
        return true;
    }
};

bool WriteExponential(Writer& w, const DecimalDigits& d)
{
    bool ok = w.Put(d.digits[0]);
    if (d.count > 1)
        ok = ok && w.Put('.') && w.Put(d.digits + 1, d.count - 1);
    const int32_t e = d.exponent - 1;
    char exponent[16];
    const auto result = std::to_chars(exponent, exponent + sizeof(exponent), std::abs(e));
    return ok && w.Put('e') && w.Put(e < 0 ? '-' : '+') && w.Put(exponent, static_cast<int32_t>(result.ptr - exponent));
}

bool WriteFixed(Writer& w, const DecimalDigits& d)
{
    // 0.05 has digit 5 and exponent -1, so one zero goes between "0." and the 5.
    if (d.exponent <= 0)
        return w.Put("0.", 2) && w.Repeat('0', -d.exponent) && w.Put(d.digits, d.count);
    if (d.exponent >= d.count)
        return w.Put(d.digits, d.count) && w.Repeat('0', d.exponent - d.count);
    return w.Put(d.digits, d.exponent) && w.Put('.') && w.Put(d.digits + d.exponent, d.count - d.exponent);
}

char* Finish(Writer& w, bool ok)
{
    if (!ok)
        return nullptr;
    *w.at = '\0';
    return w.at;
}
} // namespace

char* Number_Format(char* buffer, double value, int32_t digits, int32_t bufferSize)
{
    if (bufferSize < (digits > 0 ? digits : 0) + 10)
        return nullptr;
    Writer w{buffer, buffer + bufferSize - 1};
    if (std::isnan(value))
        return Finish(w, w.Put("NaN", 3));
    // The sign goes out before the zero test, so negative zero becomes "-0"; NaN has already
    // returned without a sign.
    if (std::signbit(value) && !w.Put('-'))
        return nullptr;
    if (std::isinf(value))
        return Finish(w, w.Put("Infinity", 8));
    if (value == 0.0)
        return Finish(w, w.Put('0'));
    const DecimalDigits d = ToDigits(std::fabs(value), digits);
    // 1e-6 has exponent -5 and stays fixed, 1e-7 becomes "1e-7". At the upper end the fixed form
    // appends at most 20 zeros: 1e20 is written out, 1e21 becomes "1e+21".
    if (d.exponent < -5 || d.exponent > d.count + 20)
        return Finish(w, WriteExponential(w, d));
    return Finish(w, WriteFixed(w, d));
}
