// The program's version, as the About box, the report and --version give it.
#pragma once

constexpr const char* kTarvoVersion = "1.3.1";
