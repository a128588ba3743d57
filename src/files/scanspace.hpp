#pragma once

// White space as fscanf's directives and conversions see it in the C
// locale, which the program never leaves: the readers that do fscanf's
// work by hand skip and stop at exactly these bytes.
inline bool isscanspace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
