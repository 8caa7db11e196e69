#pragma once

// The one reader and the one writer of message files. Inside the program a message is CP437
// with CR LF line ends; on disk it may be UTF-8 and may end its lines with LF alone. These
// functions are the only place where the two meet, so that a file written back after loading
// without an edit has exactly its old bytes.

#include "platform/message_conversion.hpp"
#include "platform/message_form.hpp"
#include "platform/message_reader.hpp"
#include "platform/message_writer.hpp"
