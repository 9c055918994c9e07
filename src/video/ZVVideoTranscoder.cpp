/*
 * Transcodes a video file to MPEG-4 with the FFmpeg libraries, reachable as
 * ZVVideoTranscoder::exportToMP4 and as the plain zarvoExportToMP4 function. Export::run opens the
 * input and picks its best video stream and, when there is one, its audio. It opens the decoders,
 * encoders and output streams, then writes the header. Each packet then goes either to video
 * decoding, where frames are scaled and sent to the video encoder, or to audio decoding, where
 * samples are resampled into a FIFO until an encoder-sized frame is ready. At end of input it
 * flushes decoders, resampler, FIFO and encoders, then writes the trailer. The wrapper deletes the
 * output file on any failure.
 */
#include "ZVVideoTranscoder.h"

#include "MediaPointers.h"
#include "ZVVideoExporter.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cstring>
#include <memory>

namespace {

// Closes the output's I/O only when pb was opened and the format writes a file, then frees the
// context. This also works for a context that failed before avio_open ran.
struct OutputDeleter {
    void operator()(AVFormatContext* c) const
    {
        if (c && c->pb && !(c->oformat->flags & AVFMT_NOFILE))
            avio_closep(&c->pb);
        avformat_free_context(c);
    }
};
struct FifoDeleter {
    void operator()(AVAudioFifo* f) const { av_audio_fifo_free(f); }
};

using platform::media::CodecPtr;
using platform::media::FramePtr;
using platform::media::InputDeleter;
using platform::media::PacketDeleter;
using platform::media::SwrDeleter;
using platform::media::SwsDeleter;

// One export: the input's best video stream (and best audio stream, when there is one)
// decoded, re-encoded and muxed into MPEG-4.
class Export {
public:
    // The reason for the first failure, set through failed().
    QString error;
    QImage still;
    // When set, the first frame kept for encoding is also converted into still.
    bool wantStill = false;

    bool run(const QString& inputPath, const QString& outputPath)
    {
        AVFormatContext* rawIn = nullptr;
        int r = avformat_open_input(&rawIn, QFile::encodeName(inputPath).constData(), nullptr, nullptr);
        if (r < 0)
            return failed(QStringLiteral("cannot open the video: ") + platform::media::errorText(r));
        in.reset(rawIn);
        if ((r = avformat_find_stream_info(in.get(), nullptr)) < 0)
            return failed(QStringLiteral("cannot read the video: ") + platform::media::errorText(r));
        vIndex = av_find_best_stream(in.get(), AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (vIndex < 0)
            return failed(QStringLiteral("the file has no video"));
        // vIndex is passed as the related stream, so FFmpeg prefers audio from the same program as
        // the chosen video.
        aIndex = av_find_best_stream(in.get(), AVMEDIA_TYPE_AUDIO, -1, vIndex, nullptr, 0);

        AVFormatContext* rawOut = nullptr;
        r = avformat_alloc_output_context2(&rawOut, nullptr, "mp4", QFile::encodeName(outputPath).constData());
        if (r < 0 || !rawOut)
            return failed(QStringLiteral("cannot create the MPEG-4 file: ") + platform::media::errorText(r));
        out.reset(rawOut);
        if (!openVideo())
            return false;
        if (aIndex >= 0 && !openAudio())
            aIndex = -1;  // sound that cannot be decoded: keep the picture rather than fail
        // The streams must exist before the header is written. Their parameters were copied from
        // the already opened encoders.
        if ((r = avio_open(&out->pb, QFile::encodeName(outputPath).constData(), AVIO_FLAG_WRITE)) < 0)
            return failed(QStringLiteral("cannot write the MPEG-4 file: ") + platform::media::errorText(r));
        if ((r = avformat_write_header(out.get(), nullptr)) < 0)
            return failed(QStringLiteral("cannot write the MPEG-4 header: ") + platform::media::errorText(r));

        std::unique_ptr<AVPacket, PacketDeleter> pkt(av_packet_alloc());
        // Packets of other streams, such as subtitles, are dropped. Each packet is unreferenced so
        // the single allocation is reused for every read.
        while ((r = av_read_frame(in.get(), pkt.get())) >= 0) {
            bool ok = true;
            if (pkt->stream_index == vIndex)
                ok = decodeVideo(pkt.get());
            else if (pkt->stream_index == aIndex)
                ok = decodeAudio(pkt.get());
            av_packet_unref(pkt.get());
            if (!ok)
                return false;
        }
        // Reading ends normally only with AVERROR_EOF; any other negative code is a read error.
        if (r != AVERROR_EOF)
            return failed(QStringLiteral("cannot read the video: ") + platform::media::errorText(r));
        // Flushing order matters. A null packet drains the decoder's buffered frames into the
        // encoder, and only then does a null frame drain the encoder itself. Audio also flushes
        // the resampler and the FIFO's short remainder before its encoder.
        if (!decodeVideo(nullptr) || !encodeVideo(nullptr))
            return false;
        if (aIndex >= 0 && (!decodeAudio(nullptr) || !drainAudio(true) || !encodeAudio(nullptr)))
            return false;
        if ((r = av_write_trailer(out.get())) < 0)
            return failed(QStringLiteral("cannot finish the MPEG-4 file: ") + platform::media::errorText(r));
        return true;
    }

private:
    // Records the reason and returns false, so a caller can write "return failed(...)".
    bool failed(const QString& why)
    {
        error = why;
        return false;
    }

    bool openVideo()
    {
        AVStream* src = in->streams[vIndex];
        const AVCodec* dec = avcodec_find_decoder(src->codecpar->codec_id);
        if (!dec)
            return failed(QStringLiteral("no decoder for the video"));
        vDec.reset(avcodec_alloc_context3(dec));
        avcodec_parameters_to_context(vDec.get(), src->codecpar);
        // With the stream's time base set, best_effort_timestamp comes out in source units, which
        // convertVideo rescales.
        vDec->pkt_timebase = src->time_base;
        int r = avcodec_open2(vDec.get(), dec, nullptr);
        if (r < 0)
            return failed(QStringLiteral("cannot decode the video: ") + platform::media::errorText(r));

        // libx264 is preferred. Without it, the built-in MPEG-4 Part 2 encoder is used, with
        // different rate settings below.
        const AVCodec* enc = avcodec_find_encoder_by_name("libx264");
        const bool x264 = enc != nullptr;
        if (!enc)
            enc = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        if (!enc)
            return failed(QStringLiteral("no MPEG-4 video encoder"));
        vEnc.reset(avcodec_alloc_context3(enc));
        int w = vDec->width, h = vDec->height;
        if (w <= 0 || h <= 0)
            return failed(QStringLiteral("the video has no picture size"));
        // Only a side above kMaxSide triggers scaling, and the aspect ratio is kept: 1920×1080
        // scales by 640/1920 to 640×360.
        if (w > ZVVideoExporter::kMaxSide || h > ZVVideoExporter::kMaxSide) {
            const double scale = double(ZVVideoExporter::kMaxSide) / qMax(w, h);
            w = int(w * scale);
            h = int(h * scale);
        }
        // Both sides are rounded down to even numbers and never go below 2, so 641×359 becomes
        // 640×358.
        vEnc->width = qMax(2, w & ~1);
        vEnc->height = qMax(2, h & ~1);
        vEnc->pix_fmt = AV_PIX_FMT_YUV420P;
        vEnc->sample_aspect_ratio = vDec->sample_aspect_ratio;
        // A frame rate that cannot be guessed defaults to 30 frames per second.
        AVRational rate = av_guess_frame_rate(in.get(), src, nullptr);
        if (rate.num <= 0 || rate.den <= 0)
            rate = AVRational{30, 1};
        vEnc->framerate = rate;
        // The encoder reuses the source time base so source timestamps carry over. Only a time
        // base with a non-positive numerator falls back to one tick per frame.
        vEnc->time_base = src->time_base.num > 0 ? src->time_base : av_inv_q(rate);
        // x264 gets constant quality (crf 26) at the veryfast preset. The MPEG-4 fallback gets 1.2
        // Mbit/s with a keyframe every 12 frames.
        if (x264) {
            av_opt_set(vEnc->priv_data, "preset", "veryfast", 0);
            av_opt_set(vEnc->priv_data, "crf", "26", 0);
        } else {
            vEnc->bit_rate = 1'200'000;
            vEnc->gop_size = 12;
        }
        // Formats that want codec headers in the container ask the encoder to emit them globally
        // rather than in-band.
        if (out->oformat->flags & AVFMT_GLOBALHEADER)
            vEnc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if ((r = avcodec_open2(vEnc.get(), enc, nullptr)) < 0)
            return failed(QStringLiteral("cannot start the video encoder: ") + platform::media::errorText(r));
        vOut = avformat_new_stream(out.get(), nullptr);
        if (!vOut)
            return failed(QStringLiteral("cannot add the video stream"));
        avcodec_parameters_from_context(vOut->codecpar, vEnc.get());
        // The muxer may still change the stream's time base when the header is written. encode
        // rescales each packet with the stream's value at that moment.
        vOut->time_base = vEnc->time_base;
        // A phone films upright pictures sideways and says so in a display matrix: keep it.
        size_t matrixSize = 0;
        if (const uint8_t* matrix = av_stream_get_side_data(src, AV_PKT_DATA_DISPLAYMATRIX, &matrixSize)) {
            if (uint8_t* copy = av_stream_new_side_data(vOut, AV_PKT_DATA_DISPLAYMATRIX, matrixSize))
                memcpy(copy, matrix, matrixSize);
        }
        // A single output frame is reused: convertVideo scales each decoded frame into it.
        vFrame.reset(av_frame_alloc());
        vFrame->format = vEnc->pix_fmt;
        vFrame->width = vEnc->width;
        vFrame->height = vEnc->height;
        if ((r = av_frame_get_buffer(vFrame.get(), 0)) < 0)
            return failed(QStringLiteral("out of memory"));
        return true;
    }

    bool openAudio()
    {
        AVStream* src = in->streams[aIndex];
        const AVCodec* dec = avcodec_find_decoder(src->codecpar->codec_id);
        const AVCodec* enc = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!dec || !enc)
            return false;
        aDec.reset(avcodec_alloc_context3(dec));
        avcodec_parameters_to_context(aDec.get(), src->codecpar);
        aDec->pkt_timebase = src->time_base;
        if (avcodec_open2(aDec.get(), dec, nullptr) < 0)
            return false;
        // A decoder that reports only a channel count gets the default layout for that count, so
        // the resampler has an ordered layout to work from.
        if (aDec->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_default(&aDec->ch_layout, aDec->ch_layout.nb_channels);
        aEnc.reset(avcodec_alloc_context3(enc));
        // Output channels are clamped to one or two: six-channel sound becomes stereo, and mono
        // stays mono.
        av_channel_layout_default(&aEnc->ch_layout, qMin(2, qMax(1, aDec->ch_layout.nb_channels)));
        aEnc->sample_rate = aDec->sample_rate > 0 ? aDec->sample_rate : 44100;
        aEnc->sample_fmt = AV_SAMPLE_FMT_FLTP;
        aEnc->bit_rate = 96'000;
        // One tick per sample, so a frame's pts is just the number of samples sent before it.
        aEnc->time_base = AVRational{1, aEnc->sample_rate};
        if (out->oformat->flags & AVFMT_GLOBALHEADER)
            aEnc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(aEnc.get(), enc, nullptr) < 0)
            return false;
        aOut = avformat_new_stream(out.get(), nullptr);
        if (!aOut)
            return false;
        avcodec_parameters_from_context(aOut->codecpar, aEnc.get());
        aOut->time_base = aEnc->time_base;
        SwrContext* swr = nullptr;
        if (swr_alloc_set_opts2(&swr, &aEnc->ch_layout, aEnc->sample_fmt, aEnc->sample_rate, &aDec->ch_layout, aDec->sample_fmt,
                                aDec->sample_rate, 0, nullptr) < 0
            || swr_init(swr) < 0) {
            swr_free(&swr);
            return false;
        }
        resampler.reset(swr);
        // The FIFO starts with room for 4096 samples per channel and grows on write when needed.
        fifo.reset(av_audio_fifo_alloc(aEnc->sample_fmt, aEnc->ch_layout.nb_channels, 4096));
        // Every failure in this method returns false without an error text; run then drops the
        // sound instead of failing.
        return fifo != nullptr;
    }

    bool decodeVideo(AVPacket* pkt)
    {
        // A null packet puts the decoder into draining mode. AVERROR_EOF from an already drained
        // decoder is not an error.
        int r = avcodec_send_packet(vDec.get(), pkt);
        if (r < 0 && r != AVERROR_EOF)
            return failed(QStringLiteral("cannot decode the video: ") + platform::media::errorText(r));
        FramePtr frame(av_frame_alloc());
        while ((r = avcodec_receive_frame(vDec.get(), frame.get())) >= 0) {
            const bool ok = convertVideo(frame.get());
            av_frame_unref(frame.get());
            if (!ok)
                return false;
        }
        // EAGAIN (more input needed) and EOF (fully drained) both end the loop normally.
        if (r != AVERROR(EAGAIN) && r != AVERROR_EOF)
            return failed(QStringLiteral("cannot decode the video: ") + platform::media::errorText(r));
        return true;
    }

    bool convertVideo(AVFrame* frame)
    {
        int64_t pts = frame->best_effort_timestamp;
        // A frame without a timestamp gets one more than the last kept value, or 0 for the first
        // frame.
        if (pts == AV_NOPTS_VALUE)
            pts = lastVideoPts == AV_NOPTS_VALUE ? 0 : lastVideoPts + 1;
        // With the source time base kept, this changes nothing. Under the fallback of one tick per
        // frame it converts to frame counts.
        pts = av_rescale_q(pts, in->streams[vIndex]->time_base, vEnc->time_base);
        if (lastVideoPts != AV_NOPTS_VALUE && pts <= lastVideoPts)
            return true;  // a repeated time stamp: the encoder needs them strictly rising
        lastVideoPts = pts;
        // The still is taken at source size, before scaling, from the first frame that passes the
        // timestamp check.
        if (wantStill && still.isNull())
            grabStill(frame);
        // sws_getCachedContext returns the old context when nothing changed and rebuilds it when
        // the frame size or format changes mid-stream. release() hands ownership in so the old
        // context is not freed twice.
        scaler.reset(sws_getCachedContext(scaler.release(), frame->width, frame->height, AVPixelFormat(frame->format), vEnc->width,
                                          vEnc->height, vEnc->pix_fmt, SWS_BICUBIC, nullptr, nullptr, nullptr));
        if (!scaler)
            return failed(QStringLiteral("cannot scale the video"));
        // The encoder may still reference vFrame's buffers. Making the frame writable gives it
        // fresh buffers first rather than overwriting a queued frame.
        int r = av_frame_make_writable(vFrame.get());
        if (r < 0)
            return failed(QStringLiteral("out of memory"));
        sws_scale(scaler.get(), frame->data, frame->linesize, 0, frame->height, vFrame->data, vFrame->linesize);
        vFrame->pts = pts;
        return encodeVideo(vFrame.get());
    }

    void grabStill(const AVFrame* frame)
    {
        // On little-endian machines Format_RGB32 is stored as B, G, R, A bytes, which matches the
        // BGRA conversion target.
        QImage image(frame->width, frame->height, QImage::Format_RGB32);
        SwsContext* s = sws_getContext(frame->width, frame->height, AVPixelFormat(frame->format), frame->width, frame->height,
                                       AV_PIX_FMT_BGRA, SWS_BICUBIC, nullptr, nullptr, nullptr);
        // If the conversion cannot be set up, still stays null and the next kept frame tries
        // again.
        if (!s)
            return;
        uint8_t* dst[4] = {image.bits(), nullptr, nullptr, nullptr};
        int dstStride[4] = {int(image.bytesPerLine()), 0, 0, 0};
        sws_scale(s, frame->data, frame->linesize, 0, frame->height, dst, dstStride);
        sws_freeContext(s);
        still = image;
    }

    bool encodeVideo(AVFrame* frame) { return encode(vEnc.get(), vOut, frame); }
    bool encodeAudio(AVFrame* frame) { return encode(aEnc.get(), aOut, frame); }

    // Sends one frame, or null to flush, then writes every packet the encoder has ready,
    // converting timestamps from the encoder's time base to the stream's.
    bool encode(AVCodecContext* enc, AVStream* stream, AVFrame* frame)
    {
        int r = avcodec_send_frame(enc, frame);
        if (r < 0 && r != AVERROR_EOF)
            return failed(QStringLiteral("cannot encode: ") + platform::media::errorText(r));
        std::unique_ptr<AVPacket, PacketDeleter> pkt(av_packet_alloc());
        while ((r = avcodec_receive_packet(enc, pkt.get())) >= 0) {
            av_packet_rescale_ts(pkt.get(), enc->time_base, stream->time_base);
            pkt->stream_index = stream->index;
            // The interleaving writer takes the packet's data and leaves pkt blank, ready for the
            // next receive.
            r = av_interleaved_write_frame(out.get(), pkt.get());
            if (r < 0)
                return failed(QStringLiteral("cannot write the MPEG-4 file: ") + platform::media::errorText(r));
        }
        if (r != AVERROR(EAGAIN) && r != AVERROR_EOF)
            return failed(QStringLiteral("cannot encode: ") + platform::media::errorText(r));
        return true;
    }

    bool decodeAudio(AVPacket* pkt)
    {
        int r = avcodec_send_packet(aDec.get(), pkt);
        if (r < 0 && r != AVERROR_EOF)
            return true;  // damaged sound packets are skipped, not fatal
        FramePtr frame(av_frame_alloc());
        while ((r = avcodec_receive_frame(aDec.get(), frame.get())) >= 0) {
            // Gives an upper bound on output for this input, including samples the resampler still
            // holds, so the buffer is large enough.
            const int maxOut = swr_get_out_samples(resampler.get(), frame->nb_samples);
            if (!resampleInto(const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples, maxOut))
                return false;
            av_frame_unref(frame.get());
            // After each decoded frame, every full encoder frame waiting in the FIFO is encoded.
            if (!drainAudio(false))
                return false;
        }
        return true;
    }

    bool resampleInto(const uint8_t** data, int samples, int maxOut)
    {
        // A bound of zero means the resampler has nothing to give, so no buffer is allocated.
        if (maxOut <= 0)
            return true;
        uint8_t** buffer = nullptr;
        if (av_samples_alloc_array_and_samples(&buffer, nullptr, aEnc->ch_layout.nb_channels, maxOut, aEnc->sample_fmt, 0) < 0)
            return failed(QStringLiteral("out of memory"));
        const int got = swr_convert(resampler.get(), buffer, maxOut, data, samples);
        bool ok = got >= 0;
        if (ok && got > 0)
            ok = av_audio_fifo_write(fifo.get(), reinterpret_cast<void**>(buffer), got) == got;
        // The sample block is freed before the pointer array that points into it.
        av_freep(&buffer[0]);
        av_freep(&buffer);
        return ok ? true : failed(QStringLiteral("cannot convert the sound"));
    }

    bool drainAudio(bool final)
    {
        // On the final drain, null input flushes whatever the resampler still holds into the FIFO.
        if (final && !resampleInto(nullptr, 0, swr_get_out_samples(resampler.get(), 0)))
            return false;
        // An encoder that reports no fixed frame size (0) gets 1024 samples per frame.
        const int frameSize = aEnc->frame_size > 0 ? aEnc->frame_size : 1024;
        // Normally only whole frames leave the FIFO. On the final drain the remainder goes too:
        // 2500 samples at size 1024 leave as 1024, 1024 and 452.
        while (av_audio_fifo_size(fifo.get()) >= frameSize || (final && av_audio_fifo_size(fifo.get()) > 0)) {
            const int n = qMin(frameSize, av_audio_fifo_size(fifo.get()));
            FramePtr frame(av_frame_alloc());
            frame->nb_samples = n;
            frame->format = aEnc->sample_fmt;
            frame->sample_rate = aEnc->sample_rate;
            av_channel_layout_copy(&frame->ch_layout, &aEnc->ch_layout);
            if (av_frame_get_buffer(frame.get(), 0) < 0)
                return failed(QStringLiteral("out of memory"));
            if (av_audio_fifo_read(fifo.get(), reinterpret_cast<void**>(frame->data), n) != n)
                return failed(QStringLiteral("cannot convert the sound"));
            // The pts counts samples, matching the encoder's time base of one tick per sample.
            frame->pts = audioSamples;
            audioSamples += n;
            if (!encodeAudio(frame.get()))
                return false;
        }
        return true;
    }

    std::unique_ptr<AVFormatContext, InputDeleter> in;
    std::unique_ptr<AVFormatContext, OutputDeleter> out;
    CodecPtr vDec, vEnc, aDec, aEnc;
    FramePtr vFrame;
    std::unique_ptr<SwsContext, SwsDeleter> scaler;
    std::unique_ptr<SwrContext, SwrDeleter> resampler;
    std::unique_ptr<AVAudioFifo, FifoDeleter> fifo;
    AVStream* vOut = nullptr;
    AVStream* aOut = nullptr;
    int vIndex = -1;
    int aIndex = -1;
    // The last timestamp given to the video encoder; AV_NOPTS_VALUE until the first frame is kept.
    int64_t lastVideoPts = AV_NOPTS_VALUE;
    // The number of samples sent to the audio encoder so far, used as the next frame's pts.
    int64_t audioSamples = 0;
};

void quietLibav()
{
    // Failures reach the caller as an error; the libraries' own chatter would only be noise.
    static const bool once = [] {
        // A function-local static runs this setting once per process, even when calls overlap.
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)once;
}

} // namespace

bool ZVVideoTranscoder::exportToMP4(const QString& inputPath, const QString& outputPath, QString* error, QImage* stillImage)
{
    quietLibav();
    bool ok = false;
    QImage still;
    QString why;
    {
        // The job is scoped to this block so its resources are released before the failure path
        // removes the output file.
        Export job;
        job.wantStill = stillImage != nullptr;
        ok = job.run(inputPath, outputPath);
        why = job.error;
        still = job.still;
    }  // the output file is closed here
    if (!ok) {
        // Any failure, even after the header was written, deletes the partial output.
        QFile::remove(outputPath);
        if (error)
            *error = why;
        return false;
    }
    // Written only on success. The image is null if no frame could be converted.
    if (stillImage)
        *stillImage = still;
    return true;
}

// Has the same signature as the function pointer type ZVVideoExporter uses when it looks up an
// entry named zarvoExportToMP4.
bool zarvoExportToMP4(const QString& inputPath, const QString& outputPath, QString* error, QImage* stillImage)
{
    return ZVVideoTranscoder::exportToMP4(inputPath, outputPath, error, stillImage);
}
