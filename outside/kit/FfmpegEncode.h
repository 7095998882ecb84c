// Feeding an opened FFmpeg encoder.
#pragma once

#include "MuxInputStream.h"

struct AVCodecContext;
struct AVFrame;

// Sends the frame (null: the end) and takes every packet the encoder has ready.
HRESULT EncodeFrame(AVCodecContext& context, const AVFrame* frame, std::vector<PacketPtr>& packets);
