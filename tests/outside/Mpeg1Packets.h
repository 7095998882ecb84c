// MPEG-1 packets made of an elementary stream, for the decoders that take them.
#pragma once

#include <string>
#include <vector>

// A packet of the stream id with the header's fields after its length.
std::string Mpeg1Packet(const std::string& header, const std::string& payload, char streamId);

// The elementary stream in packets of 2000 bytes of the stream id, their
// headers taking each form in turn; with broken, every third comes after a
// malformed packet of the same bytes.
std::vector<std::string> Mpeg1Packets(const std::string& stream, char streamId, bool broken);
