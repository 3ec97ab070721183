#include "platform/graphics/jpeg_session.h"

#include "platform/graphics/decode_limits.h"

#include <jerror.h>

namespace {

// A valid progression sends each coefficient once and refines it at most 13 times.
constexpr std::int64_t kMaxPassesPerCoefficient = 14;

std::int64_t blocksOf(const jpeg_component_info& component)
{
    return std::int64_t(component.width_in_blocks) * component.height_in_blocks;
}

} // namespace

JpegSession::JpegSession(const QByteArray& file)
{
    j_decompress_ptr info = cinfo();
    info->err = jpeg_std_error(&errors_);
    errors_.error_exit = leave;
    errors_.emit_message = onMessage;
    info->client_data = this;
    run([info] { jpeg_create_decompress(info); });

    // Without a backing store, going past this makes libjpeg fail instead of allocate.
    info->mem->max_memory_to_use = kMaxDecodedBytes;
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

// Called before each step of input; a scan's header is read by then. A file of many scans over
// the same coefficients costs a full pass each while holding almost no data, so the passes are
// counted and a file asking for more than a valid progression can is refused.
void JpegSession::limitScanWork(j_common_ptr common)
{
    auto info = reinterpret_cast<j_decompress_ptr>(common);
    JpegSession& session = *static_cast<JpegSession*>(info->client_data);
    if (info->input_scan_number == session.scansCounted_) return;
    session.scansCounted_ = info->input_scan_number;

    const int coefficientsPerBlock = info->progressive_mode ? info->Se - info->Ss + 1 : DCTSIZE2;
    for (int i = 0; i < info->comps_in_scan; ++i)
        session.scanWork_ += blocksOf(*info->cur_comp_info[i]) * coefficientsPerBlock;
    std::int64_t imageCoefficients = 0;
    for (int i = 0; i < info->num_components; ++i)
        imageCoefficients += blocksOf(info->comp_info[i]) * DCTSIZE2;
    if (session.scanWork_ > kMaxPassesPerCoefficient * imageCoefficients)
        ERREXIT4(info, JERR_BAD_PROGRESSION, info->Ss, info->Se, info->Ah, info->Al);
}
