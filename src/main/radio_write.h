#pragma once

namespace RadioWrite {
void install();
} // namespace RadioWrite
