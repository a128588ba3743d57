#pragma once

#include <string>
#include <string_view>

// A category label as it is compared: white space trimmed at both ends
// (ASCII space, tab, CR, LF, FF, VT and the no-break space U+00A0), then
// brought to Unicode Normalisation Form C, so that "é" typed as one
// character and as e with a combining accent are one label. Text that is
// not valid UTF-8 is only trimmed.
std::string categorylabel(std::string_view text);
