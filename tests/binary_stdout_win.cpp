// Test discovery reads the test list line by line; text-mode stdout would end
// each line with CR, and the CR would become part of the suite names.
#include <cstdio>
#include <fcntl.h>
#include <io.h>

namespace {
[[maybe_unused]] const int stdoutMode = _setmode(_fileno(stdout), _O_BINARY);
} // namespace
