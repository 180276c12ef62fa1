// The designer's token, the same for a folder across starts, so that a page
// left open reconnects when the designer is started again on that folder.
//
// The token lives in a file that only the user can read:
// $XDG_STATE_HOME/sheenframe/designer/ (or ~/.local/state/sheenframe/
// designer/), the folder made 0700 and each file 0600, one file per form
// folder, named by a hash of the folder's path and holding the token and
// the path. A file or folder that another user owns or may read or write
// is never used: the designer then makes a new token for this start alone,
// as it does when there is no home to keep it in.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>

namespace sf::app::designer {

// The kept token of the folder, or a new one (kept when it can be). Notes
// why a token could not be kept go to notes. Throws std::runtime_error
// only when no random token can be made at all.
std::string FolderToken(const std::filesystem::path& folder, std::ostream& notes);

// Where the tokens are kept; empty when neither XDG_STATE_HOME nor HOME
// names an absolute folder.
std::filesystem::path TokenFolder();

}  // namespace sf::app::designer
