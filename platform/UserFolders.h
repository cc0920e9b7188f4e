#pragma once

#include <optional>
#include <string>

namespace scribo::platform {

// Where the programs keep what they write: $SCRIBO_CONFIG_HOME when set (tests), else
// $XDG_CONFIG_HOME/scribo/, else ~/.config/scribo/. Always ends with '/'. Not created here:
// writers create it on first use (EnsureFolder), readers simply find nothing.
std::string ConfigFolder();

// Where runtime files live (single-instance lock, sockets): $XDG_RUNTIME_DIR/scribo/, or
// $TMPDIR/scribo-<uid>/ (/tmp by default) without a runtime folder; when someone else made that
// one, or others may use it, ~/.cache/scribo-run/ instead (said once in the log). Always ends
// with '/'.
std::string RuntimeFolder();

// Creates folder (and its parents) when missing. False with a reason in error on failure.
bool EnsureFolder(const std::string& folder, std::string* error = nullptr);

// Creates folder with mode 0700 when missing and checks that it is ours alone: a folder that
// someone else owns, or that others may enter or write, is refused, since sockets and locks in
// it would be open to them.
bool EnsurePrivateFolder(const std::string& folder, std::string* error = nullptr);

// The file name looked up first in the configuration folder, then in the program folder, whose
// shipped copy serves as the first default. Empty when neither holds it.
std::optional<std::string> FindUserFile(const std::string& name);

} // namespace scribo::platform
