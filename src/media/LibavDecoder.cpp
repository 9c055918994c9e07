/*
 * Wraps libavformat, libavcodec, libswresample and libswscale to probe media, grab a first picture
 * and stream decoded sound. openMedia opens and probes an input, wiring an optional cancel flag
 * into libavformat's interrupt callback; openDecoder prepares a codec for one stream. decodeAudio
 * drives SoundDecoding: packets of the chosen sound stream go through the decoder and then the
 * resampler. Each converted block goes to the chunk handler, and a false return from it stops the
 * run. The MediaPointers wrappers free the opened objects when a function returns.
 */
#include "LibavDecoder.h"

#include "MediaPointers.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <memory>

namespace platform {

namespace {

using MediaInput = media::InputPtr;
using MediaCodec = media::CodecPtr;
using MediaFrame = media::FramePtr;
using MediaPacket = media::PacketPtr;

void quietMediaLog()
{
    // Failures reach the caller as a reason; the libraries' chatter would only be noise.
    static const bool once = [] {
        av_log_set_level(AV_LOG_QUIET);
        avformat_network_init();
        return true;
    }();
    (void)once;
}

int interruptWhenCancelled(void* opaque)
{
    const auto* cancel = static_cast<const std::atomic<bool>*>(opaque);
    // A non-zero return makes a blocked libavformat open or read give up, so setting the flag ends
    // a stalled network wait. With no flag it never interrupts.
    return cancel && cancel->load() ? 1 : 0;
}

// Opens a file or a remote address; remote reads give up after ten silent seconds.
MediaInput openMedia(const QString& source, QString* error, const std::atomic<bool>* cancel = nullptr)
{
    quietMediaLog();
    AVFormatContext* raw = avformat_alloc_context();
    raw->interrupt_callback.callback = interruptWhenCancelled;
    raw->interrupt_callback.opaque = const_cast<std::atomic<bool>*>(cancel);
    AVDictionary* options = nullptr;
    const bool remote = source.startsWith(u"http://") || source.startsWith(u"https://");
    if (remote)
        av_dict_set(&options, "rw_timeout", "10000000", 0);
    const QByteArray name = remote ? source.toUtf8() : QFile::encodeName(source);
    int r = avformat_open_input(&raw, name.constData(), nullptr, &options);
    av_dict_free(&options);
    // On failure avformat_open_input frees the context itself, so only the options needed freeing.
    if (r < 0) {
        if (error)
            *error = QStringLiteral("cannot open the media: ") + media::errorText(r);
        return {};
    }
    MediaInput in(raw);
    if ((r = avformat_find_stream_info(in.get(), nullptr)) < 0) {
        if (error)
            *error = QStringLiteral("cannot read the media: ") + media::errorText(r);
        return {};
    }
    return in;
}

double headerDuration(const AVFormatContext* in)
{
    // The header duration is in AV_TIME_BASE units (microseconds): 90500000 gives 90.5 seconds. An
    // unknown or non-positive value gives 0.
    return in->duration == AV_NOPTS_VALUE || in->duration <= 0 ? 0 : double(in->duration) / AV_TIME_BASE;
}

MediaCodec openDecoder(const AVStream* stream)
{
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec)
        return {};
    MediaCodec ctx(avcodec_alloc_context3(codec));
    avcodec_parameters_to_context(ctx.get(), stream->codecpar);
    ctx->pkt_timebase = stream->time_base;
    if (avcodec_open2(ctx.get(), codec, nullptr) < 0)
        return {};
    return ctx;
}

AVSampleFormat sampleFormatFor(int bits)
{
    switch (bits) {
    case 8: return AV_SAMPLE_FMT_U8;
    case 16: return AV_SAMPLE_FMT_S16;
    default: return AV_SAMPLE_FMT_S32;  // 24 bits are cut from 32
    }
}

// 32-bit samples to packed 24-bit ones: the three high bytes of each little-endian sample.
QByteArray packTo24(const uint8_t* data, int samples)
{
    QByteArray out(samples * 3, Qt::Uninitialized);
    char* o = out.data();
    for (int i = 0; i < samples; ++i) {
        // The first, least significant byte of each sample is dropped, so bytes b0 b1 b2 b3 become
        // b1 b2 b3. The count covers samples of all channels together.
        o[i * 3] = char(data[i * 4 + 1]);
        o[i * 3 + 1] = char(data[i * 4 + 2]);
        o[i * 3 + 2] = char(data[i * 4 + 3]);
    }
    return out;
}

// One run of the sound decoder: packets in, converted frames out to the handler.
class SoundDecoding {
public:
    SoundDecoding(const AudioFormat& format, const MediaDecoder::ChunkHandler& chunk) : m_format(format), m_chunk(chunk) {}

    bool open(AVFormatContext* in, QString* error)
    {
        m_stream = av_find_best_stream(in, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (m_stream < 0)
            return fail(error, QStringLiteral("the media has no sound"));
        m_decoder = openDecoder(in->streams[m_stream]);
        if (!m_decoder)
            return fail(error, QStringLiteral("no decoder for the sound"));
        // A decoder that reports no layout gets the default one for its channel count (at least
        // one), so the resampler has an input layout.
        if (m_decoder->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&m_decoder->ch_layout, qMax(1, m_decoder->ch_layout.nb_channels));
        AVChannelLayout outLayout;
        av_channel_layout_default(&outLayout, m_format.channels);
        SwrContext* swr = nullptr;
        const int r = swr_alloc_set_opts2(&swr, &outLayout, sampleFormatFor(m_format.bitsPerSample), m_format.sampleRate,
                                          &m_decoder->ch_layout, m_decoder->sample_fmt, m_decoder->sample_rate, 0, nullptr);
        av_channel_layout_uninit(&outLayout);
        // A mono source goes to every output channel at full level, not at the -3 dB that
        // libswresample gives a centre channel.
        if (r >= 0 && m_decoder->ch_layout.nb_channels == 1 && m_format.channels > 1) {
            // One input column of 1.0 per output channel. The matrix must be set after allocation
            // and before swr_init to take effect.
            const std::vector<double> matrix(size_t(m_format.channels), 1.0);
            swr_set_matrix(swr, matrix.data(), 1);
        }
        if (r < 0 || swr_init(swr) < 0) {
            swr_free(&swr);
            return fail(error, QStringLiteral("cannot convert the sound"));
        }
        m_resampler.reset(swr);
        return true;
    }

    int stream() const { return m_stream; }

    // False when the handler asked to stop.
    bool decode(const AVPacket* pkt)
    {
        // For a real packet, a send error skips it. For the null flush packet, the receive loop
        // still drains what the decoder holds.
        if (avcodec_send_packet(m_decoder.get(), pkt) < 0 && pkt)
            return true;  // a damaged packet is skipped
        MediaFrame frame(av_frame_alloc());
        while (avcodec_receive_frame(m_decoder.get(), frame.get()) >= 0) {
            const bool go = convert(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
            av_frame_unref(frame.get());
            if (!go)
                return false;
        }
        // A real packet ends here with true. At the flush, convert with no input drains the
        // samples the resampler still holds.
        return pkt || convert(nullptr, 0);
    }

private:
    static bool fail(QString* error, const QString& why)
    {
        if (error)
            *error = why;
        return false;
    }

    bool convert(const uint8_t** data, int samples)
    {
        // Room is the resampler's upper bound of output samples per channel for this input,
        // including delayed samples.
        const int room = swr_get_out_samples(m_resampler.get(), samples);
        if (room <= 0)
            return true;
        const int sampleBytes = av_get_bytes_per_sample(sampleFormatFor(m_format.bitsPerSample));
        // Example: 2 channels, 16 bits and room 1024 give 4096 bytes. 24-bit output is first made
        // as 32-bit samples, 4 bytes each.
        QByteArray buffer(room * m_format.channels * sampleBytes, Qt::Uninitialized);
        uint8_t* out = reinterpret_cast<uint8_t*>(buffer.data());
        const int got = swr_convert(m_resampler.get(), &out, room, data, samples);
        if (got <= 0)
            return true;
        if (m_format.bitsPerSample == 24)
            return m_chunk(packTo24(out, got * m_format.channels));
        buffer.truncate(got * m_format.channels * sampleBytes);
        return m_chunk(buffer);
    }

    AudioFormat m_format;
    // A reference to the caller's handler: the run must not outlive it, as in decodeAudio, where
    // both share one scope.
    const MediaDecoder::ChunkHandler& m_chunk;
    int m_stream = -1;
    MediaCodec m_decoder;
    std::unique_ptr<SwrContext, media::SwrDeleter> m_resampler;
};

} // namespace

double LibavDecoder::durationOf(const QString& source)
{
    MediaInput in = openMedia(source, nullptr);
    return in ? headerDuration(in.get()) : 0;
}

bool LibavDecoder::hasSound(const QString& source, double* duration)
{
    MediaInput in = openMedia(source, nullptr);
    if (!in || av_find_best_stream(in.get(), AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) < 0)
        return false;
    // The duration is written only when the media opens and has a sound stream.
    if (duration)
        *duration = headerDuration(in.get());
    return true;
}

QImage LibavDecoder::stillImageOf(const QString& path)
{
    MediaInput in = openMedia(path, nullptr);
    if (!in)
        return {};
    const int index = av_find_best_stream(in.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (index < 0)
        return {};
    MediaCodec decoder = openDecoder(in->streams[index]);
    if (!decoder)
        return {};
    MediaPacket pkt(av_packet_alloc());
    MediaFrame frame(av_frame_alloc());
    bool got = false;
    // Packets of other streams are read and dropped until the picture stream yields its first
    // frame.
    while (!got && av_read_frame(in.get(), pkt.get()) >= 0) {
        if (pkt->stream_index == index && avcodec_send_packet(decoder.get(), pkt.get()) >= 0)
            got = avcodec_receive_frame(decoder.get(), frame.get()) >= 0;
        av_packet_unref(pkt.get());
    }
    if (!got) {
        // A decoder that holds frames back is flushed so the first picture still comes out.
        avcodec_send_packet(decoder.get(), nullptr);
        got = avcodec_receive_frame(decoder.get(), frame.get()) >= 0;
    }
    if (!got || frame->width <= 0 || frame->height <= 0)
        return {};
    QImage image(frame->width, frame->height, QImage::Format_RGB32);
    // The frame is converted to BGRA at its own size, which matches QImage's RGB32 byte layout on
    // little-endian machines. sws_scale writes with the image's own row stride.
    SwsContext* s = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width, frame->height,
                                   AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!s)
        return {};
    uint8_t* dst[4] = {image.bits(), nullptr, nullptr, nullptr};
    int dstStride[4] = {int(image.bytesPerLine()), 0, 0, 0};
    sws_scale(s, frame->data, frame->linesize, 0, frame->height, dst, dstStride);
    sws_freeContext(s);
    return image;
}

bool LibavDecoder::decodeAudio(const QString& source, const AudioFormat& format, const MediaDecoder::OpenedHandler& opened,
                               const MediaDecoder::ChunkHandler& chunk, QString* error, const std::atomic<bool>* cancel)
{
    if (!format.isValid()) {
        if (error)
            *error = QStringLiteral("unsupported sound format");
        return false;
    }
    MediaInput in = openMedia(source, error, cancel);
    if (!in)
        return false;
    SoundDecoding sound(format, chunk);
    if (!sound.open(in.get(), error))
        return false;
    // The caller learns the header duration before the first chunk arrives.
    if (opened)
        opened(headerDuration(in.get()));
    // A stop returns false with an empty error, which tells the caller it was stopped rather than
    // failed.
    const auto stopped = [&] {
        if (error)
            error->clear();
        return false;
    };
    MediaPacket pkt(av_packet_alloc());
    int r;
    while ((r = av_read_frame(in.get(), pkt.get())) >= 0) {
        bool go = true;
        if (pkt->stream_index == sound.stream())
            go = sound.decode(pkt.get());
        av_packet_unref(pkt.get());
        if (!go || (cancel && cancel->load()))
            return stopped();
    }
    // A cancel that interrupted the read makes av_read_frame fail; this check reports it as a
    // stop, not a read error.
    if (cancel && cancel->load())
        return stopped();
    if (r != AVERROR_EOF) {
        if (error)
            *error = QStringLiteral("cannot read the media: ") + media::errorText(r);
        return false;
    }
    // After end of file the flush emits the last samples. A handler that refuses them also counts
    // as a stop.
    return sound.decode(nullptr) || stopped();
}

} // namespace platform
