#pragma once

#include <string>
#include <string_view>

namespace pelto {

// A display name of a mail header as a person reads it (CP437): RFC 2047 encoded words
// ("=?UTF-8?Q?M=C3=BCller?=") decoded, the quotes around a quoted name and its backslash escapes
// gone. A character that CP437 lacks gets its stand-in ("?" where there is none); an encoded word
// in a character set the system does not know stays as it is.
std::string displayName(std::string_view header);

// The name and address as a recipient line takes them: "Name <address>", the name quoted when it
// holds a character that must not stand bare there; the address alone without a name.
std::string mailbox(std::string_view name, std::string_view address);

}  // namespace pelto
