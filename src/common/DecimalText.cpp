#include "common/DecimalText.h"

#include "common/TextBuffer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace kelvane {

namespace {

constexpr int SignificantDigits = 7;

std::int64_t powerOfTen(int exponent)
{
    std::int64_t result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= 10;
    return result;
}

} // namespace

QString decimalText(double value, int decimals, QChar separator)
{
    TextBuffer text;
    appendDecimalText(text, value, decimals, separator);
    return text.toString();
}

void appendDecimalText(TextBuffer &out, double value, int decimals, QChar separator)
{
    decimals = std::clamp(decimals, 0, 9);
    if (!std::isfinite(value)) {
        out << QString::number(value);
        return;
    }

    // Whole numbers of up to 7 digits need no rounding at all; most points are such numbers.
    if (std::fabs(value) < 1e7 && value == std::trunc(value)) {
        out << static_cast<std::int64_t>(value);
        if (decimals > 0) {
            out << separator;
            out.fill(u'0', decimals);
        }
        return;
    }

    // The decimal digits of the double itself. Rounding the exact expansion is what makes
    // "half away from zero" mean the same on every platform; 80 digits reach far beyond the
    // 8th, the only one the first rounding looks at.
    char buffer[128];
    const auto converted = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                         std::chars_format::scientific, 80);
    const char *end = converted.ptr;
    const char *exponentMark = std::find(static_cast<const char *>(buffer), end, 'e');
    int exponent = 0;
    std::from_chars(exponentMark + (exponentMark[1] == '+' ? 2 : 1), end, exponent);

    // mantissa = the first 7 digits, value ≈ mantissa × 10^(exponent − 6)
    std::int64_t mantissa = 0;
    int taken = 0;
    int nextDigit = 0;
    for (const char *c = buffer; c < exponentMark; ++c) {
        if (*c == '.')
            continue;
        if (taken < SignificantDigits) {
            mantissa = mantissa * 10 + (*c - '0');
            ++taken;
        } else {
            nextDigit = *c - '0';
            break;
        }
    }
    if (nextDigit >= 5)
        ++mantissa;
    if (mantissa == powerOfTen(SignificantDigits)) {
        mantissa /= 10;
        ++exponent;
    }

    // Scale to whole units of the last decimal. The digits of a double's largest values run
    // to some 310 places.
    const int shift = exponent - (SignificantDigits - 1) + decimals;
    char digits[400];
    int length = 0;
    auto writeNumber = [&](std::int64_t number) {
        length = static_cast<int>(std::to_chars(digits, digits + sizeof digits, number).ptr - digits);
    };
    if (mantissa == 0) {
        writeNumber(0);
    } else if (shift >= 0) {
        writeNumber(mantissa);
        std::fill_n(digits + length, shift, '0');
        length += shift;
    } else if (-shift > 18) {
        writeNumber(0);
    } else {
        const std::int64_t divisor = powerOfTen(-shift);
        std::int64_t units = mantissa / divisor;
        if (2 * (mantissa % divisor) >= divisor)
            ++units;
        writeNumber(units);
    }

    // At least one digit before the separator.
    const int leadingZeros = length <= decimals ? decimals + 1 - length : 0;
    const bool isZero = std::all_of(digits, digits + length, [](char c) { return c == '0'; });
    if (value < 0 && !isZero)
        out << u'-';
    const int whole = length + leadingZeros - decimals;
    for (int i = 0; i < length + leadingZeros; ++i) {
        if (i == whole)
            out << separator;
        out << static_cast<char16_t>(i < leadingZeros ? '0' : digits[i - leadingZeros]);
    }
}

std::optional<double> readDecimalText(QStringView text)
{
    // Read for every result of a class while it is loaded: no allocation on the way.
    const QStringView t = text.trimmed();
    char number[64];
    size_t length = 0;
    bool mark = false, digit = false;
    for (const QChar c : t) {
        if (length == sizeof number)
            return std::nullopt;
        if (c >= u'0' && c <= u'9') {
            number[length++] = static_cast<char>(c.unicode());
            digit = true;
        } else if ((c == u',' || c == u'.') && !mark) {
            number[length++] = '.';
            mark = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digit)
        return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(number, number + length, value);
    if (error != std::errc() || end != number + length)
        return std::nullopt;
    return value;
}

} // namespace kelvane
