#pragma once
// How the reply bytes are shown to the operator.

enum ViewMode : int {
    HexView = 0,      // every byte in hexadecimal
    VerboseView = 2,  // control names, printable characters, hexadecimal for the rest
};
