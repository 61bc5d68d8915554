#pragma once
// The command line's report modes, --bericht and --json: every file analysed in the order given
// (a folder's media files with --rekursiv), measured as the window measures unless
// --ohne-messung, and printed to standard output, all without a display. One library load and
// one worker serve the whole batch.

#include <string>

struct Aufruf;

// Runs the modes of `aufruf` (Art::Bericht or Art::Json) and returns the exit status: 0 when
// every file was analysed (a cut analysis counts), 1 when one was not media, missing, no
// regular file, or a folder without --rekursiv, 130 after Ctrl+C. A Ctrl+C stops the running
// measurement; the file it was measuring is not printed, and the JSON array is closed.
int FuehreBerichtsmodusAus(const Aufruf& aufruf, const std::string& programm);
