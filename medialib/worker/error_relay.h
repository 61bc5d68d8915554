#pragma once

namespace medialib::worker {

// Puts a pipe on this process's standard error, unless that is /dev/null, and copies what
// arrives there to the standard error it had, from a small process of its own, so the worker
// stays single-threaded for its forks. Children forked afterwards inherit the pipe's write end
// as their descriptor 2: what a sanitizer or FFmpeg prints still reaches the user, but a child
// can never read from the user's terminal. The relay ends once the last writer has. False when
// the pipe or the process could not be had.
bool relay_standard_error();

} // namespace medialib::worker
