/*
 * Wraps libav's contexts, frames and packets in unique_ptr types whose deleters call the matching
 * libav free function, and turns libav error codes into readable text.
 */
#pragma once
// Owning pointers for libav's objects, each freed by its library's own call, and libav's error
// codes as text.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <QString>
#include <memory>

namespace platform::media {

struct InputDeleter {
    // avformat_close_input takes the pointer's address because it also nulls it, so the deleter
    // passes the address of its own copy; the other deleters that take an address follow the same
    // pattern.
    void operator()(AVFormatContext* c) const { avformat_close_input(&c); }
};
struct CodecDeleter {
    void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
struct SwsDeleter {
    void operator()(SwsContext* s) const { sws_freeContext(s); }
};
struct SwrDeleter {
    void operator()(SwrContext* s) const { swr_free(&s); }
};

using InputPtr = std::unique_ptr<AVFormatContext, InputDeleter>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;

inline QString errorText(int code)
{
    // A zeroed buffer of libav's maximum error-text size, so the message av_strerror writes always
    // fits.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

} // namespace platform::media
