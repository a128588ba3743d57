#pragma once

#include <string>
#include <string_view>

// The key a label is grouped by, the one rule of curvoro-learn's
// categories, curvoro-report's page and the Python module: white space
// trimmed at both ends (the characters of Unicode's White_Space property:
// tab, line feed, vertical tab, form feed, carriage return, space, U+0085,
// the no-break space U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029,
// U+202F, U+205F and the ideographic space U+3000), then brought to
// Unicode Normalisation Form C, so that "é" typed as one character and as e
// with a combining accent are one label. Inner white space is kept. Text
// that is not valid UTF-8 is trimmed as far as it is, and not normalised.
std::string categorylabel(std::string_view text);
