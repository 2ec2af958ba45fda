// Writes the command table for the end-to-end harness: one line a row, top to bottom, with the
// button's name and its caption, a tab between them.
#include "sorting/commands.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: sortbild-commandtable OUTPUT\n", stderr);
        return 2;
    }
    // Binary, so that a Windows build's lines end in \n alone too, as the harness reads them.
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out)
        return 1;
    for (const sorting::SortCommand& command : sorting::sortCommands)
        std::fprintf(out, "%.*s\t%.*s\n", static_cast<int>(command.button.size()),
            command.button.data(), static_cast<int>(command.caption.size()),
            command.caption.data());
    return std::fclose(out) == 0 ? 0 : 1;
}
