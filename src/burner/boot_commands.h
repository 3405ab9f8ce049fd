// The radio boot loader's command set. Every request is a boot frame: command,
// n + 2, address low, address high, n bytes of BlockBuf, checksum (sum mod
// 256). A control frame carries n = 1, its data byte BlockBuf[0]; a block
// frame n = 128.
//
// Every answer is any reply frame the shared receiver accepts (command byte
// 3Dh..48h, link/commands.h): the burner compares neither its command byte nor
// its length. Only the read-block answer carries data, the block.
#pragma once

namespace Boot {

enum Command {
    // Start of read: address 0. Answer: any reply (2000 ms).
    CmdReadStart = 0x32,
    // Read one block: the block's address. Answer: the block in its first 128
    // data bytes (500 ms).
    CmdReadBlock = 0x33,
    // End of read: the number of blocks read as the address. Answer: any reply
    // (500 ms).
    CmdReadEnd = 0x34,
    // Erase pages, also the start of a burn: first page (start address / 256)
    // low, last page (end address / 256) high. Answer: any reply (2000 ms).
    CmdErase = 0x38,
    // Write one block: the block's address, 128 image bytes. Answer: any reply
    // (500 ms).
    CmdWriteBlock = 0x39,
    // End of write: the number of blocks sent as the address. Answer: any
    // reply (500 ms).
    CmdWriteEnd = 0x3A,
    // Link: address 0. Answer: any reply (100 ms a try, up to 1000 tries); the
    // loader is listening.
    CmdLink = 0x3B,
};

} // namespace Boot
