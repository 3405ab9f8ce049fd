#pragma once

namespace RadioRead {
void install();
} // namespace RadioRead
