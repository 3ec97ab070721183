#pragma once

#include "platform/app/failure.h"

#include <QByteArray>
#include <array>
#include <csetjmp>
#include <cstdio> // jpeglib.h wants FILE and size_t declared first
#include <jpeglib.h>

// One decompression by libjpeg of a file held in memory. libjpeg reports a fatal error by calling
// back and never returning; run() carries it out of libjpeg with longjmp and only then throws it
// as a Failure, so no C++ exception crosses libjpeg's C frames. Data ending before the picture
// does is fatal here, and so is a file asking for more decoding work than a valid one can.
class JpegSession {
public:
    explicit JpegSession(const QByteArray& file);
    JpegSession(const JpegSession&) = delete;
    JpegSession& operator=(const JpegSession&) = delete;

    j_decompress_ptr cinfo() { return &decompressor_.cinfo; }

    // Runs libjpeg calls, throwing their fatal error. The step, and all it calls, must hold no
    // object with a destructor: the error skips their frames.
    template <typename Step> void run(const Step& step)
    {
        if (!completes(step)) throw failure();
    }

private:
    // Zeroed until created, which libjpeg's destroy accepts too.
    struct Decompressor {
        jpeg_decompress_struct cinfo{};
        ~Decompressor() { jpeg_destroy_decompress(&cinfo); }
    };

    template <typename Step> bool completes(const Step& step)
    {
        if (setjmp(escape_)) return false;
        step();
        return true;
    }
    Failure failure() const;

    [[noreturn]] static void leave(j_common_ptr cinfo);
    static void onMessage(j_common_ptr cinfo, int level);
    static void noAction(j_decompress_ptr cinfo);
    static boolean dataEnded(j_decompress_ptr cinfo);
    static void skipData(j_decompress_ptr cinfo, long count);
    static void limitScanWork(j_common_ptr cinfo);

    Decompressor decompressor_;
    jpeg_error_mgr errors_{};
    jpeg_source_mgr source_{};
    jpeg_progress_mgr progress_{};
    std::jmp_buf escape_;
    int scansCounted_ = 0;
    std::array<int, MAX_COMPONENTS> scansOfComponent_{};
};
