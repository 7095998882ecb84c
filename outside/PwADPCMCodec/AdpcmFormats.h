// The wave formats of the ADPCM codec's output: IMA ADPCM blocks of the size
// that Windows uses for the rate, and G.726 at 2 to 5 bits a sample.
#pragma once

#include <windows.h>
#include <mmreg.h>

#include <vector>

// The IMA ADPCM block in bytes: 256, 512 or 1024 bytes a channel by the rate.
int ImaBlockBytes(DWORD sampleRate, WORD channels);
// The sample frames in such a block: 8 per 4 bytes a channel after a
// 4-byte header a channel, and the header's own.
int ImaSamplesPerBlock(int blockBytes, WORD channels);

// The IMA ADPCM format (its extra bytes the samples per block), the average
// bytes per second counted from the block.
WAVEFORMATEX ImaFormat(DWORD sampleRate, WORD channels, int blockBytes, int samplesPerBlock);
std::vector<BYTE> ImaExtraBytes(int samplesPerBlock);

// G.726 is 8000 Hz mono only; its blocks are eight samples.
bool G726Fits(DWORD sampleRate, WORD channels);
bool G726BitsFit(WORD bitsPerSample);
WAVEFORMATEX G726Format(WORD bitsPerSample);
