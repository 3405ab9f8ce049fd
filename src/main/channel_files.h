#pragma once

namespace ChannelFiles {
void install();
} // namespace ChannelFiles
