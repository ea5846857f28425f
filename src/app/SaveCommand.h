#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace sp {

// The save editor, for support and testing. args are the words after `save` on the command line:
//   list                               one line per key: KEY<TAB>kind<TAB>value, sorted by key
//   get KEY                            prints the value
//   set [--force] [--int|--float|--text] KEY VALUE
//   delete-all
//   restore                            one line per backup: N<TAB>time<TAB>a few key values
//   restore N                          puts backup N in the save's place (the replaced save is kept)
// Values are parsed strictly ("5x" is not an int; out of range is an error). `set` checks the key
// against the game's key table: it writes the key's own kind when no flag is given and refuses
// another kind, a key the game does not keep, or a value the game would repair at its next start
// (a negative level, an amount that is not a finite number of 0 or more, ...); --force writes any
// of those anyway, for support and tests that need a damaged save. Returns 0 on success, 2 on a
// usage error or a missing key, 1 when the save file cannot be opened (also while a game runs on
// it) or written; every failure writes one line to err. The store is flushed before returning.
int RunSaveCommand(const std::vector<std::string>& args, const std::filesystem::path& savePath, std::ostream& out,
                   std::ostream& err);

}  // namespace sp
