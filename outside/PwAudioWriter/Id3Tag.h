// An ID3v2.3 tag for the start of an MP3 file: the usual keys become their
// text frames (TIT2, TPE1, TALB, TYER, TRCK, TCON), "comment" a COMM frame and
// any other key a TXXX frame named by the key. Texts that ISO-8859-1 holds
// are written in it, others as UTF-16 with a byte-order mark.
#pragma once

#include "AudioTags.h"

#include <string>

// The tag's bytes; empty when no tag has a value.
std::string BuildId3v2Tag(const CAudioTags& tags);
