#include "platform/graphics/jpeg_session.h"

#include <jerror.h>

namespace {

// libjpeg's progressions, and every progressive sample we hold, visit each block at most six
// times; a file visiting them more than this only repeats work no picture needs.
constexpr int kMaxScansPerComponent = 32;

} // namespace

JpegSession::JpegSession(const QByteArray& file)
{
    j_decompress_ptr info = cinfo();
    info->err = jpeg_std_error(&errors_);
    errors_.error_exit = leave;
    errors_.emit_message = onMessage;
    info->client_data = this;
    run([info] { jpeg_create_decompress(info); });

    source_.next_input_byte = reinterpret_cast<const JOCTET*>(file.constData());
    source_.bytes_in_buffer = std::size_t(file.size());
    source_.init_source = noAction;
    source_.fill_input_buffer = dataEnded;
    source_.skip_input_data = skipData;
    source_.resync_to_restart = jpeg_resync_to_restart;
    source_.term_source = noAction;
    info->src = &source_;
    progress_.progress_monitor = limitScanWork;
    info->progress = &progress_;
}

Failure JpegSession::failure() const
{
    switch (errors_.msg_code) {
    case JERR_INPUT_EOF:
        return Failure(QStringLiteral("Stream read error"));
    case JERR_OUT_OF_MEMORY:
    case JERR_NO_BACKING_STORE:
        return Failure(QStringLiteral("Out of memory"));
    default:
        return Failure(QStringLiteral("JPEG error #%1").arg(errors_.msg_code));
    }
}

void JpegSession::leave(j_common_ptr cinfo)
{
    std::longjmp(static_cast<JpegSession*>(cinfo->client_data)->escape_, 1);
}

// Warnings about corrupt data still give a picture and are not shown. Running out of data is
// not among them: our source fails at once instead of padding.
void JpegSession::onMessage(j_common_ptr, int) {}

void JpegSession::noAction(j_decompress_ptr) {}

// The whole file is in the buffer from the start, so being asked for more means it ended early.
boolean JpegSession::dataEnded(j_decompress_ptr cinfo)
{
    ERREXIT(cinfo, JERR_INPUT_EOF);
    return FALSE;
}

void JpegSession::skipData(j_decompress_ptr cinfo, long count)
{
    jpeg_source_mgr& source = *cinfo->src;
    if (count <= 0) return;
    if (std::size_t(count) > source.bytes_in_buffer) dataEnded(cinfo);
    source.next_input_byte += count;
    source.bytes_in_buffer -= std::size_t(count);
}

// Called before each step of input; a scan's header is read by then. A scan costs a pass over
// every block of its components, whatever band of coefficients it carries, while a file of many
// scans holds almost no data: the passes over each component are counted, and a file asking for
// more than a valid progression needs is refused.
void JpegSession::limitScanWork(j_common_ptr common)
{
    auto info = reinterpret_cast<j_decompress_ptr>(common);
    JpegSession& session = *static_cast<JpegSession*>(info->client_data);
    if (info->input_scan_number == session.scansCounted_) return;
    session.scansCounted_ = info->input_scan_number;

    for (int i = 0; i < info->comps_in_scan; ++i)
        if (++session.scansOfComponent_[info->cur_comp_info[i]->component_index] > kMaxScansPerComponent)
            ERREXIT4(info, JERR_BAD_PROGRESSION, info->Ss, info->Se, info->Ah, info->Al);
}
