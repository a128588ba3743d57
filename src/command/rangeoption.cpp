#include "command/rangeoption.hpp"

#include <charconv>
#include <cmath>

namespace {

// One end: from_chars reads the number as strtod would in the C locale,
// but takes no '+' and no spaces, and reports a value out of the type's
// range instead of rounding it to infinity or zero.
template <typename Number> std::optional<Number> rangeend(std::string_view text)
{
    // A '+' is taken, once: "+1", never "+-1".
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-'))
            return std::nullopt;
    }
    Number value{};
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::general);
    if (error != std::errc() || stop != end || !std::isfinite(value))
        return std::nullopt;
    return value;
}

} // namespace

template <typename Number> std::optional<numberrange<Number>> parserange(std::string_view text)
{
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const std::optional<Number> min = rangeend<Number>(text.substr(0, colon));
    const std::optional<Number> max = rangeend<Number>(text.substr(colon + 1));
    if (!min || !max || !(*min < *max))
        return std::nullopt;
    return numberrange<Number>{*min, *max};
}

template std::optional<numberrange<float>> parserange<float>(std::string_view text);
template std::optional<numberrange<double>> parserange<double>(std::string_view text);

std::string rangerefusal(std::string_view option, std::string_view text)
{
    return std::string(option) + " needs MIN:MAX, two numbers with MIN below MAX, not '" + std::string(text) +
           "'";
}
