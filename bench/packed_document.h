// Benchmark support: the largest document a file may hold.
#pragma once

#include <string>

// The Default document's sections repeated until the next copy would not fit,
// then padded with a comment line to exactly the size limit.
std::string PackedDocument();
