// The band calibration table window.
#pragma once

namespace BandTable {
// Shows the window, creating it on first use.
void showForm12();
// Prepares the receiver for a text-line reply (the version query).
void init_send_str();
} // namespace BandTable
