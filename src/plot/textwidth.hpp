#pragma once

#include <string>
#include <string_view>

// How wide the figure's fonts draw a text, estimated before any drawing,
// so that a caption or a label can be shortened to the room it has. In
// thousandths of an em, code point by code point: what the figure's first
// font draws (Latin with its accented letters, Greek, Cyrillic, Vietnamese)
// by its advances (the template's part "advances"), combining marks
// nothing, the wide characters of East Asian scripts one em, any other a
// little more than the widest letters of most scripts.
// Never less than a browser draws with those fonts (the report's test
// measures it). Text is UTF-8; a byte that starts no valid sequence
// counts as one character. The report page estimates the same in
// src/report/page/figure.js: a change here is made there too.
long textwidth(std::string_view text);

// `text` when it is at most `room` pixels wide at `fontsize`, otherwise its
// longest start (never one that ends before a combining mark) that is, with
// "…" after it; empty when not even "…" fits.
std::string shortened(std::string_view text, double room, double fontsize);
