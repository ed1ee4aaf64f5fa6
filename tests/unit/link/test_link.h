// The link the tests drive, one for the run as the program has one per operation. It is static,
// so a program that ends with its port open meets the link's own close.
#pragma once

#include "link/linkstate.h"

inline Link testLink;
