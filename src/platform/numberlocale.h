// Numbers are shown, typed, written and read with the decimal point and the C rules whatever the
// environment's locale says; texts keep the environment's character set.
#pragma once

// Puts the numeric category of the C library's locale back to "C". Called again after anything
// that sets every category from the environment (the terminal toolkit does, while it starts).
void keepNumbersLocaleFree();
