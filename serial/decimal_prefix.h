#pragma once
// The number at the start of a text, read as atoi reads it: optional leading white
// space and sign, then digits up to the first other character; 0 without digits.
// A number beyond the range of int stops at its limit instead of overflowing.

int DecimalPrefix(const char* text);
