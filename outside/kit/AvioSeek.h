// Where an AVIO seek callback's request lands.
#pragma once

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
}

#include <cerrno>
#include <cstdint>
#include <cstdio>

// The position that a seek of whence (SEEK_SET, SEEK_CUR or SEEK_END, maybe
// with AVSEEK_FORCE) asks for from position in size bytes; AVERROR(EINVAL)
// for another whence or a position before the start. AVSEEK_SIZE is the
// caller's.
inline int64_t AvioSeekTarget(int64_t offset, int whence, int64_t position, int64_t size)
{
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        break;
    case SEEK_CUR:
        offset += position;
        break;
    case SEEK_END:
        offset += size;
        break;
    default:
        return AVERROR(EINVAL);
    }
    return offset < 0 ? AVERROR(EINVAL) : offset;
}
