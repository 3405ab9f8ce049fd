#include "main/channel_files.h"

namespace ChannelFiles {
void install() {}
} // namespace ChannelFiles
