#include "main/radio_read.h"

namespace RadioRead {
void install() {}
} // namespace RadioRead
