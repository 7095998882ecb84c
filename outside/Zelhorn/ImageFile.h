// The engine's image: the raw bytes of a disc in the ".xmd" file, and its
// description in the ".xmf" file beside it (text: a header line, the kind,
// the byte count, and for an audio CD its cue sheet as read from the disc).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zelhorn {

enum class DiscKind { Data, Audio };

struct ImageDescription
{
    DiscKind kind = DiscKind::Data;
    uint64_t bytes = 0;
    std::string cue;  // audio CDs only
};

// The image path with the extension ".xmd" replaced by ".xmf" (any case),
// or with ".xmf" appended when it has another extension.
std::string DescriptionPath(const std::string& imagePath);

std::string FormatDescription(const ImageDescription& description);
std::optional<ImageDescription> ParseDescription(const std::string& text);

// The tracks the description tells: its cue sheet's for an audio CD, 1 for a data disc.
int CountTracks(const ImageDescription& description);

}  // namespace zelhorn
