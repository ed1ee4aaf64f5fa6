#include "platform/numberlocale.h"

#include <clocale>

// C++ streams need nothing here: they use the global C++ locale, which stays the classic one
// because the program never replaces it.
void keepNumbersLocaleFree() { std::setlocale(LC_NUMERIC, "C"); }
