#include "main/radio_write.h"

namespace RadioWrite {
void install() {}
} // namespace RadioWrite
