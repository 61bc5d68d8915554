#pragma once
// The play-time query of a script (open, "PlayTime_String1", close through the 0.5 functions)
// as work for another thread: the library reads every byte of the script's target for it.

#include "Hintergrundarbeit.h"

#include <memory>
#include <string>

// The work writes the play time into `spieldauer`, which it shares with the caller; the
// progress and the stop request go through the library's script-scan extension.
Hintergrundarbeit::Auftrag Skriptscan(const std::string& skript,
                                      std::shared_ptr<std::string> spieldauer);
