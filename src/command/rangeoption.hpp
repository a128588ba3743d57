#pragma once

#include <optional>
#include <string>
#include <string_view>

// A range on the command line of our tools (--slope, --offset, --rate of
// curvoro-learn, curvoro-ranges and curvoro-extract), its one form: MIN:MAX,
// two decimal numbers, each a sign at most, digits with a point or not, and
// an exponent or not ("-500", "+1", "2.", ".5", "1e3"), both finite in
// `Number` (a nonzero number too small for it is refused too), MIN below
// MAX. Nothing else: no spaces, no other separator, no "inf" or "nan", no
// hexadecimal.
template <typename Number> struct numberrange {
    Number min;
    Number max;
};

// The range `text` gives, each end the nearest Number to its decimal (as
// the config reader's %f reads a float); none when it is not one.
template <typename Number> std::optional<numberrange<Number>> parserange(std::string_view text);

extern template std::optional<numberrange<float>> parserange<float>(std::string_view text);
extern template std::optional<numberrange<double>> parserange<double>(std::string_view text);

// The one refusal of a range: "OPTION needs MIN:MAX, two numbers with MIN
// below MAX, not 'TEXT'".
std::string rangerefusal(std::string_view option, std::string_view text);
